// Colliders: the shapes bodies touch with. A collider on an object with a
// Rigidbody, or below one, is part of that body's compound shape; one without
// a body above it is static. Triggers report overlaps and never push.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/result.h"

class btCollisionShape;

namespace rf {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderSlot;
}

class Collider : public Behaviour {
 public:
  Collider() { SkipFrameCallbacks(); }  // the physics world drives it
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool on);
  float friction() const { return friction_; }
  Status setFriction(float f);
  float bounciness() const { return bounciness_; }
  Status setBounciness(float b);

  // The nearest enabled body among this object and its ancestors, or none.
  Rigidbody* attachedRigidbody() const;
  // The point of this collider nearest a world point; the point itself when inside.
  Vector3 ClosestPoint(Vector3 worldPoint) const;
  // World pose of the shape's own frame: the object's pose with the centre offset.
  Vector3 shapePosition() const;

  void OnEnable() override;
  void OnDisable() override;

  // --- for the physics world
  // A Bullet shape in the object's axes with the object's scale baked in.
  virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const = 0;
  // Offset of the shape frame from the object's origin, in the object's local units.
  virtual Vector3 shapeOffset() const { return Vector3::zero(); }
  // Solid volume at that scale (m^3), to share a body's mass among its colliders.
  virtual float Volume(Vector3 lossyScale) const = 0;
  // The nearest point of the shape to p, both in the (unscaled) shape frame.
  virtual Vector3 NearestInShape(Vector3 p, Vector3 lossyScale, bool& inside) const = 0;
  detail::ColliderSlot* slot() const { return slot_; }

 protected:
  // A shape field changed: the world rebuilds what depends on it.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  PhysicsWorld* world_ = nullptr;
  detail::ColliderSlot* slot_ = nullptr;
};

}  // namespace rf
