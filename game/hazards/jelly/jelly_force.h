// A springy jelly block: anything with a rigid body of its own bumping into it
// throws the ragdoll parts near its centre away, then it rests for `interval`.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class Rigidbody;
}

class JellyForce : public rf::Behaviour {
 public:
  JellyForce() { SkipFrameCallbacks(); }

  float forceMagnitude = 10;               // the push is this times the part's mass
  float interval = 0.2f;                   // s of cool-down after each push
  rf::Ref<rf::Rigidbody> targetRigidbody;  // the body of the last collider that touched it
  bool canApplyForce = true;               // clear while cooling down
  float searchRadius = 1;                  // m

  void Start() override;
  void OnCollisionEnter(const rf::Collision& c) override;
  void ApplyForce(const rf::Collision& c);  // one push pass
  rf::Routine WaitForInterval();
};
