/*
 * Ties a collider's life and settings to the physics world. Enabling registers it with the current
 * engine's PhysicsWorld; disabling or destroying it goes through world_, so both do nothing while
 * that is null. Setters store the value first and then call ShapeChanged, which tells the world
 * only if there is one.
 */
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/checked_property.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace rf {

Collider::~Collider() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::setIsTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  ShapeChanged();
}

Status Collider::setFriction(float f) {
  // The isfinite test is needed because NaN < 0 is false, so NaN would otherwise be stored.
  if (!std::isfinite(f) || f < 0) return Error{"friction must be 0 or more"};
  friction_ = f;
  ShapeChanged();
  return {};
}

Status Collider::setBounciness(float b) {
  if (!std::isfinite(b) || b < 0 || b > 1) return Error{"bounciness must be 0 to 1"};
  bounciness_ = b;
  ShapeChanged();
  return {};
}

Rigidbody* Collider::attachedRigidbody() const {
  // Starts at the collider's own object, so a body there wins over one on a parent. A disabled or
  // dying body is passed over and the search goes on upward.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get());
          rb && !rb->destroyPending() && rb->isActiveAndEnabled())
        return rb;
  return nullptr;
}

Vector3 Collider::shapePosition() const { return transform().TransformPoint(shapeOffset()); }

Vector3 Collider::ClosestPoint(Vector3 worldPoint) const {
  Vector3 origin = shapePosition();
  Quaternion rot = transform().rotation();
  // Undoes position and rotation only; scale stays in and is handed to NearestInShape separately.
  Vector3 local = Quaternion::Inverse(rot) * (worldPoint - origin);
  bool inside = false;
  Vector3 nearest = NearestInShape(local, transform().lossyScale(), inside);
  return inside ? worldPoint : origin + rot * nearest;
}

void Collider::OnEnable() {
  if (!Engine::HasCurrent()) return;
  if (PhysicsWorld* w = engine().GetSystem<PhysicsWorld>()) w->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (world_) world_->ColliderChanged(*this);
}

RF_COMPONENT(Collider, Behaviour) {
  t.property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger);
  CheckedProperty(t, "friction", &Collider::friction, &Collider::setFriction);
  CheckedProperty(t, "bounciness", &Collider::bounciness, &Collider::setBounciness);
}

}  // namespace rf
