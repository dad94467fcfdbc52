// The two pulls toward the target pose: pins on positions, muscles on joint rotations.
#include <cmath>

#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/core/same_bits.h"

namespace rf {

void RagdollPuppet::Pin(int i, float dt) {
  float weight = pinWeight_ * muscles_[i].pinWeight;
  if (weight <= 0) return;
  Rigidbody* rb = muscles_[i].rigidbody.get();
  if (!rb || rb->isKinematic() || !rb->isActiveAndEnabled()) return;
  const State& s = state_[i];
  Vector3 offset = s.targetPosition - rb->position();
  float distance = offset.magnitude();
  float strength = weight * std::pow(1 + pinDistanceFalloff_ * distance, -pinPower_);
  Vector3 accel = offset * pinSpring_ - (rb->velocity() - s.targetVelocity) * pinDamper_;
  rb->AddForce(accel * (strength * dt), ForceMode::VelocityChange);
}

void RagdollPuppet::Drive(int i, float inertiaScale) {
  ConfigurableJoint* joint = muscles_[i].joint.get();
  Rigidbody* rb = muscles_[i].rigidbody.get();
  if (!joint || !rb || !joint->isActiveAndEnabled()) return;
  State& s = state_[i];
  float weight = muscleWeight_ * muscles_[i].muscleWeight;
  float inertia = s.inertia * inertiaScale;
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
  Quaternion axes = joint->AxesRotation();
  auto& m = s.driveMemo;
  if (!m.valid || !SameBits(m.parentRest, parentRest) || !SameBits(m.parentTarget, parentTarget) ||
      !SameBits(m.rest, s.restRotation) || !SameBits(m.target, s.targetRotation) ||
      !SameBits(m.axes, axes)) {
    // The body's rotation relative to its parent, as a change from the rest pose, in joint axes.
    Quaternion restRelative = Quaternion::Inverse(parentRest) * s.restRotation;
    Quaternion targetRelative = Quaternion::Inverse(parentTarget) * s.targetRotation;
    Quaternion change = Quaternion::Inverse(restRelative) * targetRelative;
    m = {true,
         parentRest,
         parentTarget,
         s.restRotation,
         s.targetRotation,
         axes,
         Quaternion::Inverse(axes) * change * axes};
  }
  joint->setTargetRotation(m.result);
}

}  // namespace rf
