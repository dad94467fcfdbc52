/*
 * Holds a joint's settings and passes each accepted change to the physics world that owns the
 * constraint. Setters check first, store next and call Changed last, so a rebuild sees the new
 * value and a refused value changes nothing. world_ links the two: while it is null the settings
 * are merely stored.
 */
#include "engine/physics/joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/checked_property.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace rf {

namespace {

// NaN needs its own test because NaN <= 0 is false. Infinity passes, as the unbreakable value.
Status CheckBreak(float v, const char* what) {
  if (std::isnan(v) || v <= 0)
    return Error{std::string(what) + " must be more than 0 (\"inf\": never breaks)"};
  return {};
}

}  // namespace

// Covers a joint destroyed while still attached, so the world keeps no pointer to it.
Joint::~Joint() {
  if (world_) world_->RemoveJoint(*this);
}

// The fixed frames describe the pose against the former body, so they are dropped before the
// rebuild.
void Joint::setConnectedBody(Ref<Rigidbody> body) {
  connectedBody_ = body;
  framesFixed_ = false;
  Changed();
}

Status Joint::setAnchor(Vector3 local) {
  if (!local.finite()) return Error{"anchor must be finite"};
  anchor_ = local;
  Changed();
  return {};
}

Status Joint::setConnectedAnchor(Vector3 p) {
  if (!p.finite()) return Error{"connectedAnchor must be finite"};
  connectedAnchor_ = p;
  Changed();
  return {};
}

// Turning this on drops the fixed frames; turning it off keeps them and the present connected
// anchor.
void Joint::setAutoConfigureConnectedAnchor(bool on) {
  if (autoConnectedAnchor_ == on) return;
  autoConnectedAnchor_ = on;
  if (on) framesFixed_ = false;
  Changed();
}

// The limit is on the squared length, so axes shorter than 1e-6 are refused. The axis is stored as
// given, not normalised.
Status Joint::setAxis(Vector3 localAxis) {
  if (!localAxis.finite() || localAxis.sqrMagnitude() < 1e-12f)
    return Error{"axis must be a non-zero direction"};
  axis_ = localAxis;
  Changed();
  return {};
}

Status Joint::setBreakForce(float newtons) {
  if (Status s = CheckBreak(newtons, "breakForce"); !s) return s;
  breakForce_ = newtons;
  Changed();
  return {};
}

Status Joint::setBreakTorque(float newtonMetres) {
  if (Status s = CheckBreak(newtonMetres, "breakTorque"); !s) return s;
  breakTorque_ = newtonMetres;
  Changed();
  return {};
}

void Joint::setEnableCollision(bool on) {
  enableCollision_ = on;
  Changed();
}

// Measured on request, through a cast because the world takes a non-const joint. Without a world,
// this returns the last stored value.
Vector3 Joint::currentForce() const {
  if (world_) world_->MeasureJoint(const_cast<Joint&>(*this));
  return currentForce_;
}

Vector3 Joint::currentTorque() const {
  if (world_) world_->MeasureJoint(const_cast<Joint&>(*this));
  return currentTorque_;
}

Vector3 Joint::anchorWorld() const { return transform().TransformPoint(anchor_); }

Quaternion Joint::AxesRotation() const { return bt::AxesFrom(axis_, Vector3::up()); }

// Writes the members directly, without Changed, so fixing the frames does not itself ask for
// another rebuild.
void Joint::FixFrames(Vector3 connectedAnchor, Quaternion connectedRotation) {
  connectedAnchor_ = connectedAnchor;
  connectedFrameRotation_ = connectedRotation;
  framesFixed_ = true;
}

// With no current engine or no physics world the joint stays unattached, and this is not an error.
void Joint::OnEnable() {
  if (!Engine::HasCurrent()) return;
  if (PhysicsWorld* w = engine().GetSystem<PhysicsWorld>()) w->AddJoint(*this);
}

void Joint::OnDisable() {
  if (world_) world_->RemoveJoint(*this);
}

void Joint::Changed() {
  if (world_) world_->JointChanged(*this);
}

// Registered with the public setters, so values set by property meet the same checks and rebuilds.
RF_COMPONENT(Joint, Behaviour) {
  CheckedProperty(t, "connectedBody", &Joint::connectedBody, &Joint::setConnectedBody);
  CheckedProperty(t, "anchor", &Joint::anchor, &Joint::setAnchor);
  CheckedProperty(t, "autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor,
                  &Joint::setAutoConfigureConnectedAnchor);
  CheckedProperty(t, "connectedAnchor", &Joint::connectedAnchor, &Joint::setConnectedAnchor);
  CheckedProperty(t, "axis", &Joint::axis, &Joint::setAxis);
  CheckedProperty(t, "breakForce", &Joint::breakForce, &Joint::setBreakForce);
  CheckedProperty(t, "breakTorque", &Joint::breakTorque, &Joint::setBreakTorque);
  CheckedProperty(t, "enableCollision", &Joint::enableCollision, &Joint::setEnableCollision);
  ReadOnlyProperty(t, "currentForce", &Joint::currentForce);
  ReadOnlyProperty(t, "currentTorque", &Joint::currentTorque);
}

}  // namespace rf
