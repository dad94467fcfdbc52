// A fire's trigger volume holding bodies up: the first ragdoll part to enter
// lets them all fall, and the volume switches itself off.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class Rigidbody;
}

class campFire : public rf::Behaviour {
 public:
  campFire() { SkipFrameCallbacks(); }

  std::vector<rf::Ref<rf::Rigidbody>> rigidbodies;  // kinematic until the fire lets go
  bool istriggered = false;

  void OnTriggerEnter(rf::Collider& other) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
