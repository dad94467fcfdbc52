// The two pulls toward the target pose: pins on positions, muscles on joint rotations.
#include <cmath>

#include "engine/kits/puppet/ragdoll_puppet.h"

namespace rf {

void RagdollPuppet::Pin(int i, float dt) {
  Rigidbody* rb = muscles_[i].rigidbody.get();
  float weight = pinWeight_ * muscles_[i].pinWeight;
  if (!rb || weight <= 0 || rb->isKinematic() || !rb->isActiveAndEnabled()) return;
  const State& s = state_[i];
  Vector3 offset = s.targetPosition - rb->position();
  float distance = offset.magnitude();
  float strength = weight * std::pow(1 + pinDistanceFalloff_ * distance, -pinPower_);
  Vector3 accel = offset * pinSpring_ - (rb->velocity() - s.targetVelocity) * pinDamper_;
  rb->AddForce(accel * (strength * dt), ForceMode::VelocityChange);
}

void RagdollPuppet::Drive(int i) {
  ConfigurableJoint* joint = muscles_[i].joint.get();
  Rigidbody* rb = muscles_[i].rigidbody.get();
  if (!joint || !rb || !joint->isActiveAndEnabled()) return;
  const State& s = state_[i];
  float weight = muscleWeight_ * muscles_[i].muscleWeight;
  float inertia = s.inertia * std::pow(scale_, 5.0f);
  joint->setRotationDriveMode(RotationDriveMode::Slerp);
  joint->setSlerpDrive({muscleSpring_ * weight * inertia, muscleDamper_ * weight * inertia});
  // The parent's rest and target rotations: its muscle's, else the connected body as it is.
  Quaternion parentRest = Quaternion::identity(), parentTarget = Quaternion::identity();
  if (s.parent >= 0) {
    parentRest = state_[s.parent].restRotation;
    parentTarget = state_[s.parent].targetRotation;
  } else if (Rigidbody* other = joint->connectedBody().get()) {
    parentRest = parentTarget = other->transform().rotation();
  }
  // The body's rotation relative to its parent, as a change from the rest pose, in joint axes.
  Quaternion restRelative = Quaternion::Inverse(parentRest) * s.restRotation;
  Quaternion targetRelative = Quaternion::Inverse(parentTarget) * s.targetRotation;
  Quaternion change = Quaternion::Inverse(restRelative) * targetRelative;
  Quaternion axes = joint->AxesRotation();
  joint->setTargetRotation(Quaternion::Inverse(axes) * change * axes);
}

}  // namespace rf
