// The motorcycle kit's rider IK: one component per limb, on the limb's first
// bone, that keeps the hand on its grip or the foot on its peg. Each frame after
// the animation pose (LateUpdate) it bends upper, lower and end toward target.
// A level takes the rider off by disabling these components; the limbs then
// keep the pose they had and follow whatever moves them next (the ragdoll).
#pragma once

#include "engine/core/engine.h"

namespace rf {

class RiderLimbIK final : public Behaviour {
 public:
  Ref<Transform> upper, lower, end;  // shoulder-elbow-hand or hip-knee-foot
  Ref<Transform> target;             // the grip or peg
  Ref<Transform> hint;               // optional: the elbow or knee bends toward it
  float positionWeight = 1;          // 0..1
  float rotationWeight = 1;          // 0..1: the hand or foot takes the target's rotation

  void LateUpdate() override;
  // Solves once now (LateUpdate does this every frame).
  void Solve();
};

}  // namespace rf
