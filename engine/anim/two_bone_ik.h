// Analytic two-bone inverse kinematics (upper arm, forearm, hand; thigh, shin,
// foot): turns the upper and lower bones so the end reaches the goal, bending
// in the plane of the chain's current bend or toward a hint. Goals out of reach
// stretch the chain straight toward them; bone lengths never change.
#pragma once

#include "engine/core/transform.h"

namespace rf {

struct TwoBoneGoal {
  Vector3 position;               // world metres
  float positionWeight = 1;       // 0..1: how far from the animated pose to the goal
  Quaternion rotation;            // world rotation of the end bone
  float rotationWeight = 0;       // 0..1
  const Vector3* hint = nullptr;  // world point the middle joint bends toward
};

void SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const TwoBoneGoal& goal);

}  // namespace rf
