// Box, sphere and capsule colliders. Sizes are in the object's local units and
// scale with it: a box by each axis, a sphere by the largest axis, a capsule's
// radius by the larger of its two cross axes and its height by its own axis.
#pragma once

#include "engine/physics/collider.h"

namespace rf {

class BoxCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  Status setCenter(Vector3 c);
  Vector3 size() const { return size_; }
  Status setSize(Vector3 s);  // metres, each 0 or more

  std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;
  Vector3 shapeOffset() const override { return center_; }
  float Volume(Vector3 lossyScale) const override;
  Vector3 NearestInShape(Vector3 p, Vector3 lossyScale, bool& inside) const override;
  Vector3 ScaledHalfExtents(Vector3 lossyScale) const;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  Status setCenter(Vector3 c);
  float radius() const { return radius_; }
  Status setRadius(float r);  // metres, 0 or more

  std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;
  Vector3 shapeOffset() const override { return center_; }
  float Volume(Vector3 lossyScale) const override;
  Vector3 NearestInShape(Vector3 p, Vector3 lossyScale, bool& inside) const override;
  float ScaledRadius(Vector3 lossyScale) const;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  Status setCenter(Vector3 c);
  float radius() const { return radius_; }
  Status setRadius(float r);  // metres, 0 or more
  float height() const { return height_; }
  Status setHeight(float h);  // metres end to end, caps included
  int direction() const { return direction_; }
  Status setDirection(int axis);  // 0 x, 1 y, 2 z

  std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;
  Vector3 shapeOffset() const override { return center_; }
  float Volume(Vector3 lossyScale) const override;
  Vector3 NearestInShape(Vector3 p, Vector3 lossyScale, bool& inside) const override;
  // Scaled radius and the length of the straight part between the caps.
  void ScaledDimensions(Vector3 lossyScale, float& radius, float& straight) const;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace rf
