/*
 * Checks, measures and builds convex hulls from points in local space. New points pass the checks
 * in setPoints before they are stored; CreateShape, Volume and NearestInShape then scale them
 * afresh on each call, so no scaled copy has to be kept up to date.
 */
#include "engine/physics/mesh_collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btConvexHullComputer.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/checked_property.h"
#include "engine/physics/padded_shape.h"

namespace rf {

namespace {

// Hulls keep a thin outside margin so that their surface is where the points are.
constexpr float kHullMargin = 0.005f;

std::vector<Vector3> Scaled(const std::vector<Vector3>& pts, Vector3 scale) {
  std::vector<Vector3> out;
  out.reserve(pts.size());
  for (Vector3 p : pts) out.push_back(Vector3::Scale(p, scale));
  return out;
}

}  // namespace

// Cuts each hull face into a fan of triangles and sums the signed tetrahedra they form with one
// reference vertex. For a unit cube the three faces touching that vertex add 0 and the other three
// add two triangles of 1/6 each, which makes 1.
float ConvexHullVolume(const std::vector<Vector3>& points) {
  if (points.size() < 4) return 0;
  btConvexHullComputer hull;
  hull.compute(&points[0].x, sizeof(Vector3), static_cast<int>(points.size()), 0, 0);
  if (hull.faces.size() < 4) return 0;
  btVector3 ref = hull.vertices[0];
  double volume = 0;
  for (int f = 0; f < hull.faces.size(); ++f) {
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
    btVector3 a = hull.vertices[first->getSourceVertex()];
    const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
    btVector3 b = hull.vertices[e->getSourceVertex()];
    for (e = e->getNextEdgeOfFace(); e != first; e = e->getNextEdgeOfFace()) {
      btVector3 c = hull.vertices[e->getSourceVertex()];
      volume += (a - ref).dot((b - ref).cross(c - ref)) / 6.0;
      b = c;
    }
  }
  // The sign depends on which way the faces wind, so it is dropped.
  return static_cast<float>(std::fabs(volume));
}

Status MeshCollider::setPoints(std::vector<Vector3> points) {
  // Finiteness comes first so that the hull computation never meets a NaN. A failed check returns
  // before the assignment and leaves the old points in place.
  for (size_t i = 0; i < points.size(); ++i)
    if (!points[i].finite()) return Error{"points[" + std::to_string(i) + "] must be finite"};
  if (points.size() < 4)
    return Error{"a convex mesh needs at least 4 points, got " + std::to_string(points.size())};
  // The limit is a volume, so tiny hulls fail as well: a cube with 2 mm edges has 8e-9 and passes,
  // one with 0.5 mm edges has 1.25e-10 and does not.
  if (ConvexHullVolume(points) <= 1e-9f)
    return Error{"the points of a convex mesh must not all lie in one plane"};
  points_ = std::move(points);
  ShapeChanged();
  return {};
}

Status MeshCollider::setConvex(bool on) {
  if (!on) return Error{"only convex mesh colliders are supported; set convex to true"};
  return {};
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 scale) const {
  auto hull = std::make_unique<detail::Padded<btConvexHullShape>>();
  // Passing false puts off the bounding box, which is then computed once after the last point.
  for (Vector3 p : Scaled(points_, scale)) hull->addPoint(bt::ToBt(p), false);
  hull->recalcLocalAabb();
  hull->setMargin(kHullMargin);
  return hull;
}

float MeshCollider::Volume(Vector3 scale) const { return ConvexHullVolume(Scaled(points_, scale)); }

Vector3 MeshCollider::NearestInShape(Vector3 p, Vector3 scale, bool& inside) const {
  inside = false;
  if (points_.empty()) return p;
  auto shape = CreateShape(scale);
  btSphereShape point(0);
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(static_cast<btConvexShape*>(shape.get()), &point, &simplex, &epa);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA.setIdentity();
  input.m_transformB.setIdentity();
  input.m_transformB.setOrigin(bt::ToBt(p));
  // With the hull's top at y = 1, margin included, and p at y = 3, the collector holds the point
  // at y = 3, a normal pointing down and a distance of 2, which lead back to y = 1.
  btPointCollector out;
  gjk.getClosestPoints(input, out, nullptr);
  // Touching counts as inside, and so does a point within the hull's margin; p then comes back
  // unchanged.
  if (!out.m_hasResult || out.m_distance <= 0) {
    inside = true;
    return p;
  }
  // The collector reports the point on the query point's side; step back to the hull.
  return bt::FromBt(out.m_pointInWorld + out.m_normalOnBInWorld * out.m_distance);
}

RF_COMPONENT(MeshCollider, Collider) {
  CheckedProperty(t, "points", &MeshCollider::pointList, &MeshCollider::setPoints);
  CheckedProperty(t, "convex", &MeshCollider::convex, &MeshCollider::setConvex);
}

}  // namespace rf
