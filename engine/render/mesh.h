// Triangle meshes: the built-in primitives at the commercial engine's sizes
// and convex hulls of point sets. Front faces wind clockwise seen from outside.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/result.h"

namespace rf {

struct Mesh {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<uint32_t> triangles;
  Vector3 boundsMin, boundsMax;  // metres, local
  void RecalculateBounds();
};

// Cube 1 m; Sphere 1 m across; Capsule and Cylinder 2 m tall, 1 m across, along y;
// Plane 10 x 10 m facing +y; Quad 1 x 1 m facing -z (towards a default camera).
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// Shared and never changed after creation.
std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveType type);
// A primitive's low-detail twin (for shadow casting and for draws a few pixels
// across), or the mesh itself when it has none.
std::shared_ptr<const Mesh> LowDetailMesh(const std::shared_ptr<const Mesh>& mesh);
// The convex hull of at least four points that are not all in one plane; flat shaded.
Result<std::shared_ptr<const Mesh>> ConvexHullMesh(const std::vector<Vector3>& points);

}  // namespace rf
