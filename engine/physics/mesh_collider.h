// A convex hull around a set of points given in the object's local space.
// Only convex meshes collide with bodies here, as on the engine the game was
// designed on; "convex" must stay true.
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace rf {

class MeshCollider : public Collider {
 public:
  const std::vector<Vector3>& points() const { return points_; }
  std::vector<Vector3> pointList() const { return points_; }
  // At least 4 finite points that are not all in one plane.
  Status setPoints(std::vector<Vector3> points);
  bool convex() const { return true; }
  Status setConvex(bool on);

  std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;
  float Volume(Vector3 lossyScale) const override;
  Vector3 NearestInShape(Vector3 p, Vector3 lossyScale, bool& inside) const override;

 private:
  std::vector<Vector3> points_;
};

// Volume of the convex hull of the points (m^3); 0 when they span no volume.
float ConvexHullVolume(const std::vector<Vector3>& points);

}  // namespace rf
