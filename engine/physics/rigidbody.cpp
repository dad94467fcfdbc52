/*
 * Carries the game's calls on a rigid body over to its Bullet body, and falls back on the
 * component's own fields or transform while there is none. Velocity and mass changes go straight
 * to Bullet, while other settings are stored and the world is told to refresh or rebuild the body.
 * Forces and torques are not applied here: they add up in pending_, by mode, until the world's
 * next fixed step. Move targets are likewise only recorded. Vectors from the game pass a
 * finiteness check first, because one NaN would spread through the simulation.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/game_api.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/checked_property.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_internal.h"

namespace rf {

namespace {

Status NonNegative(float v, const char* what) {
  if (!std::isfinite(v) || v < 0) return Error{std::string(what) + " must be 0 or more"};
  return {};
}

// Splits the modes that act over the length of a step from those that change the velocity at once;
// AddForceAtPosition() uses it to choose the sum its torque joins.
bool IsContinuous(ForceMode m) { return m == ForceMode::Force || m == ForceMode::Acceleration; }
bool IgnoresMass(ForceMode m) {
  return m == ForceMode::VelocityChange || m == ForceMode::Acceleration;
}

}  // namespace

// Leaves the world here too, so that it does not keep a pointer to a destroyed component.
Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveBody(*this);
}

Status Rigidbody::setMass(float kg) {
  // Zero is refused as well: Bullet treats a mass of 0 as immovable, and the old mass is a divisor
  // in the inertia scaling below.
  if (!std::isfinite(kg) || kg <= 0)
    return Error{"mass must be more than 0 (kg), got " + std::to_string(kg)};
  float old = mass_;
  mass_ = kg;
  btRigidBody* body = world_ ? world_->BulletBody(*this) : nullptr;
  // A kinematic body only stores the new mass; its Bullet body is left alone.
  if (body && !isKinematic_) {
    // Inertia scales with mass for the same shapes: no rebuild needed.
    btVector3 inv = body->getInvInertiaDiagLocal();
    // Bullet stores inverses, so they are turned back first. An inverse of 0 means the axis cannot
    // be turned, and it stays 0, which setMassProps() reads the same way. An inverse of 0.5 is an
    // inertia of 2; going from 1 kg to 3 kg makes it 6.
    btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                      inv.z() > 0 ? 1 / inv.z() : 0);
    body->setMassProps(kg, inertia * (kg / old));
    // The world-space tensor is derived from the local inertia and the rotation, so it has to be
    // refreshed after setMassProps().
    body->updateInertiaTensor();
    body->activate(true);
  }
  return {};
}

Status Rigidbody::setDrag(float v) {
  if (Status s = NonNegative(v, "drag"); !s) return s;
  drag_ = v;
  if (world_) world_->BodyStateChanged(*this);
  return {};
}

Status Rigidbody::setAngularDrag(float v) {
  if (Status s = NonNegative(v, "angularDrag"); !s) return s;
  angularDrag_ = v;
  if (world_) world_->BodyStateChanged(*this);
  return {};
}

void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  if (world_) world_->BodyStateChanged(*this);
}

void Rigidbody::setIsKinematic(bool on) {
  // Setting the same value again must not cost a rebuild of the body.
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  Changed();
}

Status Rigidbody::setConstraints(int flags) {
  // Refuses any bit outside the known freeze flags; 0, no freezing, is accepted.
  if (flags & ~RigidbodyConstraints::FreezeAll)
    return Error{"constraints are freeze flags (2 to 126)"};
  constraints_ = flags;
  if (world_) world_->BodyStateChanged(*this);
  return {};
}

Status Rigidbody::setMaxAngularVelocity(float v) {
  if (Status s = NonNegative(v, "maxAngularVelocity"); !s) return s;
  maxAngularVelocity_ = v;
  return {};
}

// The live value comes from Bullet, since a step changes it there; velocity_ answers only while no
// Bullet body exists.
Vector3 Rigidbody::velocity() const {
  btRigidBody* body = world_ ? world_->BulletBody(*this) : nullptr;
  return body ? bt::FromBt(body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
  if (!Accepts(v, "velocity")) return;
  velocity_ = v;
  if (btRigidBody* body = world_ ? world_->BulletBody(*this) : nullptr; body && !isKinematic_) {
    // The factor removes motion along locked axes: (3, 2, 0) with a factor of (1, 0, 1) becomes
    // (3, 0, 0). velocity_ keeps the value as given.
    body->setLinearVelocity(bt::ToBt(v) * body->getLinearFactor());
    // A sleeping body is not moved by Bullet, so without this the new velocity would have no
    // effect until something else woke it.
    body->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  btRigidBody* body = world_ ? world_->BulletBody(*this) : nullptr;
  return body ? bt::FromBt(body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
  if (!Accepts(w, "angularVelocity")) return;
  angularVelocity_ = w;
  if (btRigidBody* body = world_ ? world_->BulletBody(*this) : nullptr; body && !isKinematic_) {
    body->setAngularVelocity(bt::ToBt(w) * body->getAngularFactor());
    body->activate(true);
  }
}

// Once the body is built, the centre in use is the one in its slot, whether set or worked out.
// Before that, an automatic centre reads as zero.
Vector3 Rigidbody::centerOfMass() const {
  if (slot_ && slot_->body) return bt::FromBt(slot_->com.getOrigin());
  return customCenterOfMass_ ? centerOfMass_ : Vector3::zero();
}

void Rigidbody::setCenterOfMass(Vector3 local) {
  if (!local.finite()) return;
  customCenterOfMass_ = true;
  centerOfMass_ = local;
  Changed();
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  Changed();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  // Pending collider or body changes can shift the centre of mass, so they are brought in before
  // it is read.
  if (world_) world_->Sync();
  btRigidBody* body = world_ ? world_->BulletBody(*this) : nullptr;
  return body ? bt::FromBt(body->getCenterOfMassPosition())
              : transform().TransformPoint(centerOfMass());
}

// The values are along the body's principal axes. An axis with an inverse of 0 is reported as 0,
// though it resists turning without limit.
Vector3 Rigidbody::inertiaTensor() const {
  btRigidBody* body = world_ ? world_->BulletBody(*this) : nullptr;
  if (!body) return Vector3::zero();
  btVector3 inv = body->getInvInertiaDiagLocal();
  auto flip = [](float v) { return v > 0 ? 1 / v : 0.0f; };
  return {flip(inv.x()), flip(inv.y()), flip(inv.z())};
}

// The world keeps the object pose that matches its Bullet body after every change.
Vector3 Rigidbody::position() const {
  if (slot_ && slot_->body) return bt::FromBt(slot_->written.position);
  return transform().position();
}

Quaternion Rigidbody::rotation() const {
  if (slot_ && slot_->body) return bt::FromBt(slot_->written.rotation);
  return transform().rotation();
}

void Rigidbody::setPosition(Vector3 p) {
  if (!Accepts(p, "position")) return;
  // The transform is set first because Teleport() moves the body to wherever the transform is.
  transform().setPosition(p);
  if (world_) world_->Teleport(*this);
}

void Rigidbody::setRotation(Quaternion q) {
  transform().setRotation(q);
  if (world_) world_->Teleport(*this);
}

void Rigidbody::MovePosition(Vector3 p) {
  if (!Accepts(p, "MovePosition")) return;
  // A move target is a whole pose. The first of the two Move calls fills in the other half from
  // the current pose, and a second call leaves that half alone, so MoveRotation(q) then
  // MovePosition(p) aims for both p and q.
  if (!hasMoveTarget_) moveRotation_ = rotation();
  hasMoveTarget_ = true;
  movePosition_ = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
  if (!hasMoveTarget_) movePosition_ = position();
  hasMoveTarget_ = true;
  moveRotation_ = q.normalized();
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  btRigidBody* body = world_ ? world_->BulletBody(*this) : nullptr;
  if (!body) return velocity_;
  // Bullet wants the offset from the centre of mass, in world axes, and returns the linear
  // velocity plus spin cross offset. Spin (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
  return bt::FromBt(
      body->getVelocityInLocalPoint(bt::ToBt(worldPoint) - body->getCenterOfMassPosition()));
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* body = world_ ? world_->BulletBody(*this) : nullptr;
  return body && !body->isActive();
}

void Rigidbody::WakeUp() {
  // Game code wakes every part of a dragged ragdoll each step: straight to the body.
  if (slot_ && slot_->body) slot_->body->activate(true);
}

void Rigidbody::Sleep() {
  btRigidBody* body = world_ ? world_->BulletBody(*this) : nullptr;
  if (!body || isKinematic_) return;
  // The velocities are cleared before sleeping, or the body would carry on with its old motion
  // when woken.
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->setActivationState(ISLAND_SLEEPING);
}

// The warning flag is shared by every kind of value, so a body warns once in total and a bad
// vector sent each frame cannot flood the log.
bool Rigidbody::Accepts(Vector3 v, const char* what) {
  if (v.finite()) return true;
  if (!warnedNonFinite_)
    Debug::LogWarning("Rigidbody on '" + PathOf(gameObject()) + "': dropped a non-finite " + what +
                      " (further ones on this body are dropped silently)");
  warnedNonFinite_ = true;
  return false;
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  // Forces on a disabled body are dropped, not saved for when it is enabled again.
  if (!isActiveAndEnabled() || !Accepts(f, "force")) return;
  // Each mode has its own sum because mass and step length enter into each one differently.
  switch (mode) {
    case ForceMode::Force:
      pending_.force += f;
      break;
    case ForceMode::Acceleration:
      pending_.acceleration += f;
      break;
    case ForceMode::Impulse:
      pending_.impulse += f;
      break;
    case ForceMode::VelocityChange:
      pending_.velocityChange += f;
      break;
  }
  MarkPending();
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
  // The direction is turned to world space at the time of the call, so a later rotation does not
  // change a force already added.
  AddForce(transform().TransformDirection(f), mode);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  if (!isActiveAndEnabled() || !Accepts(t, "torque")) return;
  switch (mode) {
    case ForceMode::Force:
      pending_.torque += t;
      break;
    case ForceMode::Acceleration:
      pending_.angularAcceleration += t;
      break;
    case ForceMode::Impulse:
      pending_.angularImpulse += t;
      break;
    case ForceMode::VelocityChange:
      pending_.angularVelocityChange += t;
      break;
  }
  MarkPending();
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) {
  AddTorque(transform().TransformDirection(t), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode) {
  // The point is checked before anything is added; otherwise a bad point would leave the push in
  // place without its torque.
  if (!isActiveAndEnabled() || !Accepts(f, "force") || !Accepts(worldPoint, "force position"))
    return;
  AddForce(f, mode);
  // A push off centre equals the same push at the centre of mass plus a torque of r cross f. Force
  // (0, 10, 0) at r (2, 0, 0) gives (0, 0, 20).
  Vector3 r = worldPoint - worldCenterOfMass();
  // In the modes that ignore mass, f is an acceleration or a velocity change, so it is multiplied
  // by the mass to get a true force or impulse: 3 on a 4 kg body counts as 12.
  Vector3 equivalent = IgnoresMass(mode) ? f * mass_ : f;
  Vector3 torque = Vector3::Cross(r, equivalent);
  // These torques are kept apart from those of AddTorque(). AddForce() above has already marked
  // the forces as pending.
  if (IsContinuous(mode))
    pending_.atPointForceTorque += torque;
  else
    pending_.atPointImpulseTorque += torque;
}

// Looks for the point of the body's solid colliders closest to the centre and pushes there, so an
// off-centre blast also spins the body. With no usable collider, the centre of mass stands in.
void Rigidbody::AddExplosionForce(float force, Vector3 centre, float radius, float upwards,
                                  ForceMode mode) {
  if (!isActiveAndEnabled()) return;
  if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwards) ||
      !centre.finite()) {
    // A deliberate NaN vector sends the case through Accepts() and its once-only warning.
    Accepts(Vector3(NAN, NAN, NAN), "explosion force");
    return;
  }
  Vector3 com = worldCenterOfMass();
  Vector3 nearest = com;
  float best = INFINITY;
  bool inside = false;
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) {
    // Children may belong to a rigid body of their own; only colliders attached to this one count.
    if (c->isTrigger() || !c->isActiveAndEnabled() || c->attachedRigidbody() != this) continue;
    Quaternion rot = c->transform().rotation();
    Vector3 origin = c->shapePosition();
    bool in = false;
    // The centre is moved into the collider's unrotated frame around its shape. Scale is not
    // undone here, because NearestInShape() works with scaled sizes.
    Vector3 local = c->NearestInShape(Quaternion::Inverse(rot) * (centre - origin),
                                      c->transform().lossyScale(), in);
    if (in) {
      inside = true;
      break;
    }
    Vector3 p = origin + rot * local;
    float d = Vector3::Distance(p, centre);
    if (d < best) best = d, nearest = p;
  }
  // An earlier collider may already have set nearest, so it goes back to the centre of mass when
  // the blast starts inside the body.
  if (inside) nearest = com;
  ExplosionPush push = ExplosionPushOf(force, centre, radius, upwards, nearest);
  if (push.applies) AddForceAtPosition(push.force, push.point, mode);
}

void Rigidbody::OnEnable() {
  // Without a current engine or a physics system the body joins no world.
  if (!Engine::HasCurrent()) return;
  if (PhysicsWorld* w = engine().GetSystem<PhysicsWorld>()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
  // Clears what was gathered, so old forces do not fire when the body is enabled again.
  pending_ = Pending();
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::MarkPending() {
  pending_.any = true;
  if (world_) world_->ForcesAdded();
}

void Rigidbody::Changed() {
  if (world_) world_->BodyChanged(*this);
}

RF_COMPONENT(Rigidbody, Behaviour) {
  CheckedProperty(t, "mass", &Rigidbody::mass, &Rigidbody::setMass);
  CheckedProperty(t, "drag", &Rigidbody::drag, &Rigidbody::setDrag);
  CheckedProperty(t, "angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag);
  t.property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity);
  t.property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic);
  CheckedProperty(t, "constraints", &Rigidbody::constraints, &Rigidbody::setConstraints);
  CheckedProperty(t, "maxAngularVelocity", &Rigidbody::maxAngularVelocity,
                  &Rigidbody::setMaxAngularVelocity);
  t.property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity);
  t.property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity);
  // Has to be registered before the loop below, which finds this field by name to replace its copy
  // function.
  t.property("centerOfMass", &Rigidbody::centerOfMass, &Rigidbody::setCenterOfMass, false);
  ReadOnlyProperty(t, "worldCenterOfMass", &Rigidbody::worldCenterOfMass);
  // A copy keeps a set centre of mass; an automatic one stays automatic.
  for (FieldInfo& f : detail::MutableTypeInfo(typeid(Rigidbody)).fields)
    if (f.name == "centerOfMass")
      f.copy = [](void* dst, const void* src, const CloneMap&) {
        auto* from = static_cast<const Rigidbody*>(src);
        // setCenterOfMass() marks the centre as custom, so it is called only when the source has a
        // custom one.
        if (from->hasCustomCenterOfMass())
          static_cast<Rigidbody*>(dst)->setCenterOfMass(from->customCenterOfMass());
      };
}

}  // namespace rf
