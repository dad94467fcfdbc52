// On a ragdoll body part the laser can break: the beam drains its health,
// and at zero the part's break detector explodes it (every frame after, too).
#pragma once

#include "engine/core/engine.h"

class headCollisionBreak;

class LaserHitTarget : public rf::Behaviour {
 public:
  LaserHitTarget() { SkipFrameCallbacks(); }

  float startHealth = 100;
  float health = 0;                                  // set to startHealth before the first frame
  rf::Ref<::headCollisionBreak> headCollisionBreak;  // looked up when the part breaks

  void Start() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

  void TakeDamage(float amount);
};
