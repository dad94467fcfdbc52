/*
 * Holds a wheel's settings and last simulated state, while the physics world does the simulating.
 * Enabling registers the wheel with the world and disabling or destroying it takes it out; in
 * between, changes to shape, suspension or grip are reported through Changed. Results come back
 * through SetState, and GetWorldPose builds the visible pose from them.
 */
#include "engine/physics/wheel_collider.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/checked_property.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace rf {

namespace {

Status Positive(float v, const char* what) {
  if (!std::isfinite(v) || v <= 0) return Error{std::string(what) + " must be more than 0"};
  return {};
}

}  // namespace

// Covers a wheel destroyed while the world still holds it, which would otherwise keep a dangling
// reference.
WheelCollider::~WheelCollider() {
  if (world_) world_->RemoveWheel(*this);
}

Status WheelCollider::setCenter(Vector3 local) {
  if (!local.finite()) return Error{"center must be finite"};
  center_ = local;
  Changed();
  return {};
}

Status WheelCollider::setRadius(float metres) {
  if (Status s = Positive(metres, "radius"); !s) return s;
  radius_ = metres;
  Changed();
  return {};
}

// Only stores the value: unlike the other checked setters, it does not call Changed.
Status WheelCollider::setMass(float kg) {
  if (Status s = Positive(kg, "mass"); !s) return s;
  mass_ = kg;
  return {};
}

Status WheelCollider::setSuspensionDistance(float metres) {
  if (!std::isfinite(metres) || metres < 0) return Error{"suspensionDistance must be 0 or more"};
  suspensionDistance_ = metres;
  Changed();
  return {};
}

Status WheelCollider::setSuspensionSpring(JointSpring s) {
  suspensionSpring_ = s;
  Changed();
  return {};
}

Status WheelCollider::setForwardFriction(WheelFrictionCurve c) {
  forwardFriction_ = c;
  Changed();
  return {};
}

Status WheelCollider::setSidewaysFriction(WheelFrictionCurve c) {
  sidewaysFriction_ = c;
  Changed();
  return {};
}

// Searches from the wheel's own object up to the root, so the nearest body wins. Disabled or
// inactive bodies are passed over, and a wheel under one attaches to the next active body above.
// Null when there is none.
Rigidbody* WheelCollider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

// hasPose_ is never cleared here, so after the first call GetWorldPose keeps reporting the last
// centre, even while the wheel is disabled.
void WheelCollider::SetState(bool grounded, float rpm, Vector3 centre, float spinRadians) {
  grounded_ = grounded;
  rpm_ = rpm;
  poseCentre_ = centre;
  spin_ = spinRadians;
  hasPose_ = true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  Quaternion base = transform().rotation();
  // Until the first SetState there is no simulated centre, so the configured one is used, without
  // suspension travel.
  position = hasPose_ ? poseCentre_ : transform().TransformPoint(center_);
  // Order matters: spin about the axle is innermost, then steering turns that axle about the
  // object's up axis, then the object's rotation takes both to world space. Spin is kept in
  // radians and steering in degrees, so a spin of pi/2 is passed as 90.
  rotation = base * Quaternion::AngleAxis(steerAngle_, Vector3::up()) *
             Quaternion::AngleAxis(spin_ * Mathf::Rad2Deg, Vector3::right());
}

void WheelCollider::OnEnable() {
  // With no current engine, or no physics world in it, the wheel is simply not registered.
  if (!Engine::HasCurrent()) return;
  if (PhysicsWorld* w = engine().GetSystem<PhysicsWorld>()) w->AddWheel(*this);
}

void WheelCollider::OnDisable() {
  if (world_) world_->RemoveWheel(*this);
}

// Does nothing while the wheel belongs to no world, so setters may run before it is enabled.
void WheelCollider::Changed() {
  if (world_) world_->WheelChanged(*this);
}

RF_COMPONENT(WheelCollider, Behaviour) {
  CheckedProperty(t, "center", &WheelCollider::center, &WheelCollider::setCenter);
  CheckedProperty(t, "radius", &WheelCollider::radius, &WheelCollider::setRadius);
  CheckedProperty(t, "mass", &WheelCollider::mass, &WheelCollider::setMass);
  CheckedProperty(t, "suspensionDistance", &WheelCollider::suspensionDistance,
                  &WheelCollider::setSuspensionDistance);
  CheckedProperty(t, "suspensionSpring", &WheelCollider::suspensionSpring,
                  &WheelCollider::setSuspensionSpring);
  CheckedProperty(t, "forwardFriction", &WheelCollider::forwardFriction,
                  &WheelCollider::setForwardFriction);
  CheckedProperty(t, "sidewaysFriction", &WheelCollider::sidewaysFriction,
                  &WheelCollider::setSidewaysFriction);
  // These three setters return no Status: a non-finite value becomes 0 instead of an error, and a
  // brake torque of -50 is stored as 50.
  t.property("motorTorque", &WheelCollider::motorTorque, &WheelCollider::setMotorTorque);
  t.property("brakeTorque", &WheelCollider::brakeTorque, &WheelCollider::setBrakeTorque);
  t.property("steerAngle", &WheelCollider::steerAngle, &WheelCollider::setSteerAngle);
  // Simulation results, exposed without a setter because SetState overwrites them.
  ReadOnlyProperty(t, "isGrounded", &WheelCollider::isGrounded);
  ReadOnlyProperty(t, "rpm", &WheelCollider::rpm);
}

}  // namespace rf
