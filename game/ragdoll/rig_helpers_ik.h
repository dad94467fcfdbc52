// Simple inverse-kinematics helpers for riding and reaching.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class Animator;
}

namespace ik_rule {
// Degrees between two vectors; 0 when the product of their lengths is below 1e-15.
float AngleBetween(rf::Vector3 a, rf::Vector3 b);
// Turns t about a world point and axis by degrees; a zero axis turns nothing.
void RotateAround(rf::Transform& t, rf::Vector3 point, rf::Vector3 axis, float degrees);
}  // namespace ik_rule

// Puts objectToFollow at this object's world position and rotation every frame.
class IKPositionFollow : public rf::Behaviour {
 public:
  rf::Ref<rf::Transform> objectToFollow;

  void Update() override;
};

// Keeps a rider on a bike and its hands and feet on the bike's grips and pegs.
class RagdollBikeIK : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> bike;
  rf::Ref<rf::GameObject> ragdoll;
  rf::Ref<rf::Transform> leftHandIKTarget;
  rf::Ref<rf::Transform> rightHandIKTarget;
  rf::Ref<rf::Transform> leftFootIKTarget;
  rf::Ref<rf::Transform> rightFootIKTarget;
  rf::Ref<rf::Animator> ragdollAnimator;  // found on ragdoll before the first frame

  void Start() override;
  void Update() override;
  void OnAnimatorIK(int layer) override;
};

// Turns ikHandle toward target, bent by an optional hint; the handle keeps its place.
class CustomIKController : public rf::Behaviour {
 public:
  rf::Ref<rf::Transform> target;
  rf::Ref<rf::Transform> ikHandle;
  rf::Ref<rf::Transform> hintTransform;
  float weight = 1;  // 0..1

  void Update() override;
};
