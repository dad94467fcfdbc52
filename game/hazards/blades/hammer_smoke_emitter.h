// Puffs smoke each time a striking object (tagged "breaker") enters its trigger.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class ParticleSystem;
}

class hammerSmokeEmitter : public rf::Behaviour {
 public:
  hammerSmokeEmitter() { SkipFrameCallbacks(); }

  rf::Ref<rf::ParticleSystem> particleEffect;

  void OnTriggerEnter(rf::Collider& other) override;
  void EnableParticleEffect();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
