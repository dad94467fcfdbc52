/*
 * Stores four force and torque vectors and hands them to the Rigidbody on the same object each
 * time Apply runs. Enabling registers the component with the PhysicsWorld, and disabling or
 * destruction removes it through world_. The setters share one finite check, and new values take
 * effect at the next Apply.
 */
#include "engine/physics/constant_force.h"

#include "engine/core/engine.h"
#include "engine/physics/checked_property.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace rf {

namespace {

Status Finite(Vector3 v, Vector3& out, const char* what) {
  if (!v.finite()) return Error{std::string(what) + " must be finite"};
  // Written only after the check, so a rejected vector leaves the old value in place.
  out = v;
  return {};
}

}  // namespace

ConstantForce::~ConstantForce() {
  if (world_) world_->RemoveConstantForce(*this);
}

Status ConstantForce::setForce(Vector3 f) { return Finite(f, force_, "force"); }
Status ConstantForce::setRelativeForce(Vector3 f) {
  return Finite(f, relativeForce_, "relativeForce");
}
Status ConstantForce::setTorque(Vector3 t) { return Finite(t, torque_, "torque"); }
Status ConstantForce::setRelativeTorque(Vector3 t) {
  return Finite(t, relativeTorque_, "relativeTorque");
}

void ConstantForce::OnEnable() {
  // With no current engine there is no world to join, so the component stays unregistered.
  if (!Engine::HasCurrent()) return;
  if (PhysicsWorld* w = engine().GetSystem<PhysicsWorld>()) w->AddConstantForce(*this);
}

void ConstantForce::OnDisable() {
  if (world_) world_->RemoveConstantForce(*this);
}

void ConstantForce::Apply() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  // The body is looked up on each call, so one that is missing or disabled just means no push this
  // time.
  if (!rb || !rb->isActiveAndEnabled()) return;
  Vector3 zero;
  if (!(force_ == zero)) rb->AddForce(force_);
  if (!(relativeForce_ == zero)) rb->AddRelativeForce(relativeForce_);
  if (!(torque_ == zero)) rb->AddTorque(torque_);
  if (!(relativeTorque_ == zero)) rb->AddRelativeTorque(relativeTorque_);
}

RF_COMPONENT(ConstantForce, Behaviour) {
  CheckedProperty(t, "force", &ConstantForce::force, &ConstantForce::setForce);
  CheckedProperty(t, "relativeForce", &ConstantForce::relativeForce,
                  &ConstantForce::setRelativeForce);
  CheckedProperty(t, "torque", &ConstantForce::torque, &ConstantForce::setTorque);
  CheckedProperty(t, "relativeTorque", &ConstantForce::relativeTorque,
                  &ConstantForce::setRelativeTorque);
}

}  // namespace rf
