/*
 * Generates the built-in shapes and convex hulls, all through MeshBuilder, which settles the
 * winding of triangles and computes the bounds. PrimitiveMesh builds its shapes once and hands out
 * the same shared pointers afterwards. LowDetailMesh depends on that, since it recognises a shape
 * by its pointer. ConvexHullMesh starts from a tetrahedron, adds the remaining points one by one
 * and emits the final faces with flat normals.
 */
#include "engine/render/mesh.h"

#include <array>
#include <cmath>
#include <map>
#include <set>

namespace rf {

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vector3::zero();
    return;
  }
  // Starts from a real vertex and not from zero, because the box need not contain the origin.
  boundsMin = boundsMax = vertices[0];
  for (auto& v : vertices) {
    boundsMin = {std::min(boundsMin.x, v.x), std::min(boundsMin.y, v.y),
                 std::min(boundsMin.z, v.z)};
    boundsMax = {std::max(boundsMax.x, v.x), std::max(boundsMax.y, v.y),
                 std::max(boundsMax.z, v.z)};
  }
}

namespace {

// Vertices must be added before the triangles that use them, since Triangle reads their positions
// and normals. Done moves the mesh out, so one builder makes one mesh.
class MeshBuilder {
 public:
  uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
    mesh_.vertices.push_back(p);
    mesh_.normals.push_back(n.normalized());
    mesh_.uv.push_back(uv);
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
  }
  // Orders the corners so the triangle faces along its vertex normals.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    auto& v = mesh_.vertices;
    auto& n = mesh_.normals;
    Vector3 faceNormal = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    if (faceNormal.sqrMagnitude() < 1e-14f) return;  // degenerate (a pole of the sphere)
    if (Vector3::Dot(faceNormal, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    mesh_.triangles.insert(mesh_.triangles.end(), {a, b, c});
  }
  // The corners must follow the outline in order, in either direction; the quad is split along
  // a-c.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  std::shared_ptr<const Mesh> Done() {
    mesh_.RecalculateBounds();
    return std::make_shared<const Mesh>(std::move(mesh_));
  }

 private:
  Mesh mesh_;
};

// Each side has its own four vertices, 24 in all, because corners shared between sides could not
// carry a flat normal for each.
std::shared_ptr<const Mesh> Cube() {
  MeshBuilder b;
  const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) {
      Vector3 n = axes[axis] * sign;
      // The next two axes, cyclically, span the side: for x (0) they are y (1) and z (2).
      Vector3 u = axes[(axis + 1) % 3] * 0.5f;
      Vector3 w = axes[(axis + 2) % 3] * 0.5f;
      Vector3 c = n * 0.5f;
      uint32_t i0 = b.Vertex(c - u - w, n, {0, 0});
      uint32_t i1 = b.Vertex(c + u - w, n, {1, 0});
      uint32_t i2 = b.Vertex(c + u + w, n, {1, 1});
      uint32_t i3 = b.Vertex(c - u + w, n, {0, 1});
      b.Quad(i0, i1, i2, i3);
    }
  return b.Done();
}

// Rings of latitude from the top pole to the bottom; a capsule stretches the
// upper half up by `halfCylinder` and the lower half down.
std::shared_ptr<const Mesh> Sphere(float radius, float halfCylinder, int segments, int rings) {
  // Neighbouring rings are joined by quads. At the poles a ring shrinks to a point, and Triangle
  // drops the half of each quad that has no area.
  MeshBuilder b;
  std::vector<std::vector<uint32_t>> grid;
  auto addRing = [&](float lat, float yShift, float v) {
    std::vector<uint32_t> ring;
    // One vertex more than there are segments: the last repeats the first position with u = 1, so
    // the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      float lon = 2 * Mathf::PI * s / segments;
      Vector3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
      ring.push_back(
          b.Vertex(n * radius + Vector3{0, yShift, 0}, n, {static_cast<float>(s) / segments, v}));
    }
    grid.push_back(ring);
  };
  for (int r = 0; r <= rings; ++r) {
    // Runs from +90 to -90 degrees; with 8 rings, r = 4 is the equator.
    float lat = Mathf::PI / 2 - Mathf::PI * r / rings;
    float v = 1.0f - static_cast<float>(r) / rings;
    // A capsule needs the equator twice, and the quads between the two copies form its straight
    // wall. This expects an even ring count, as only then does rings / 2 fall on latitude 0.
    if (halfCylinder > 0 && r == rings / 2) {
      addRing(0, halfCylinder, v);   // the cylinder's top edge...
      addRing(0, -halfCylinder, v);  // ...and its bottom edge
      continue;
    }
    addRing(lat, lat > 0 ? halfCylinder : -halfCylinder, v);
  }
  for (size_t r = 0; r + 1 < grid.size(); ++r)
    for (int s = 0; s < segments; ++s)
      b.Quad(grid[r][s], grid[r][s + 1], grid[r + 1][s + 1], grid[r + 1][s]);
  return b.Done();
}

// Radius 0.5, with y from -1 to 1. The caps below get rim vertices of their own, since their
// normals point along y while those of the wall point outwards.
std::shared_ptr<const Mesh> Cylinder(int segments) {
  MeshBuilder b;
  std::vector<uint32_t> top, bottom;
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * Mathf::PI * s / segments;
    Vector3 n{std::cos(a), 0, std::sin(a)};
    float u = static_cast<float>(s) / segments;
    top.push_back(b.Vertex(n * 0.5f + Vector3{0, 1, 0}, n, {u, 1}));
    bottom.push_back(b.Vertex(n * 0.5f + Vector3{0, -1, 0}, n, {u, 0}));
  }
  for (int s = 0; s < segments; ++s) b.Quad(top[s], top[s + 1], bottom[s + 1], bottom[s]);
  for (float y : {1.0f, -1.0f}) {
    Vector3 n{0, y, 0};
    uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::vector<uint32_t> rim;
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * Mathf::PI * s / segments;
      rim.push_back(b.Vertex({std::cos(a) * 0.5f, y, std::sin(a) * 0.5f}, n,
                             {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f}));
    }
    for (int s = 0; s < segments; ++s) b.Triangle(centre, rim[s], rim[s + 1]);
  }
  return b.Done();
}

// A 10 by 10 square centred on the origin, made of 11 x 11 vertices one unit apart.
std::shared_ptr<const Mesh> Plane() {
  MeshBuilder b;
  constexpr int kCells = 10;
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x)
      b.Vertex({x - 5.0f, 0, z - 5.0f}, Vector3::up(),
               {static_cast<float>(x) / kCells, static_cast<float>(z) / kCells});
  // Matches the order of the loop above, x running fastest: (3, 2) is 2 * 11 + 3 = 25.
  auto at = [](int x, int z) { return static_cast<uint32_t>(z * (kCells + 1) + x); };
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) b.Quad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
  return b.Done();
}

std::shared_ptr<const Mesh> Quad() {
  MeshBuilder b;
  // Faces -z, towards a viewer who looks along +z.
  Vector3 n = Vector3::back();
  uint32_t i0 = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
  uint32_t i1 = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
  uint32_t i2 = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
  uint32_t i3 = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
  b.Quad(i0, i1, i2, i3);
  return b.Done();
}

}  // namespace

std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveType type) {
  // Built on the first call. The enum's value is the index, so the order here must follow
  // PrimitiveType.
  static const std::array<std::shared_ptr<const Mesh>, 6> meshes = {
      Cube(), Sphere(0.5f, 0, 16, 8), Sphere(0.5f, 0.5f, 16, 8), Cylinder(16), Plane(), Quad()};
  return meshes[static_cast<size_t>(type)];
}

// Compares pointers, not contents: a copy of a sphere, like any other mesh, comes back unchanged.
// `coarse` and `kinds` must keep the same order.
std::shared_ptr<const Mesh> LowDetailMesh(const std::shared_ptr<const Mesh>& mesh) {
  static const std::shared_ptr<const Mesh> coarse[3] = {Sphere(0.5f, 0, 8, 4),
                                                        Sphere(0.5f, 0.5f, 8, 4), Cylinder(8)};
  const PrimitiveType kinds[3] = {PrimitiveType::Sphere, PrimitiveType::Capsule,
                                  PrimitiveType::Cylinder};
  for (int i = 0; i < 3; ++i)
    if (mesh == PrimitiveMesh(kinds[i])) return coarse[i];
  return mesh;
}

// ---------------------------------------------------------------- convex hull

namespace {

// The normal points out of the hull and the corners wind to match it. Two neighbouring faces
// therefore run along their shared edge in opposite directions, which the horizon search relies
// on.
struct HullFace {
  std::array<int, 3> v;
  Vector3 normal;
  float offset;  // plane: dot(normal, p) = offset
  bool dead = false;
};

HullFace MakeFace(const std::vector<Vector3>& p, int a, int b, int c, Vector3 inside) {
  HullFace f{{a, b, c}, Vector3::Cross(p[b] - p[a], p[c] - p[a]).normalized(), 0};
  // A positive result means the normal points towards the inside, so both winding and normal are
  // turned round.
  if (Vector3::Dot(f.normal, inside - p[a]) > 0) {
    std::swap(f.v[1], f.v[2]);
    f.normal = -f.normal;
  }
  f.offset = Vector3::Dot(f.normal, p[a]);
  return f;
}

}  // namespace

Result<std::shared_ptr<const Mesh>> ConvexHullMesh(const std::vector<Vector3>& p) {
  if (p.size() < 4) return Error{"a convex mesh needs at least 4 points"};
  float scale = 0;
  for (auto& v : p) scale = std::max(scale, v.magnitude());
  // The tolerance grows with the distance from the origin: points 100 units out give 0.001, while
  // tiny shapes keep 1e-6.
  const float eps = std::max(1e-6f, scale * 1e-5f);
  // A first tetrahedron from points far apart.
  int a = 0, b = -1, c = -1, d = -1;
  float best = eps;
  for (size_t i = 1; i < p.size(); ++i)
    if (float dist = (p[i] - p[a]).magnitude(); dist > best) best = dist, b = static_cast<int>(i);
  if (b < 0) return Error{"the convex mesh's points are all in one place"};
  // The cross product's length is twice the triangle's area, so the largest one picks the point
  // farthest from the line a-b. The next search does the same with the distance from the plane.
  best = eps;
  for (size_t i = 0; i < p.size(); ++i)
    if (float area = Vector3::Cross(p[b] - p[a], p[i] - p[a]).magnitude(); area > best)
      best = area, c = static_cast<int>(i);
  if (c < 0) return Error{"the convex mesh's points are all on one line"};
  Vector3 n = Vector3::Cross(p[b] - p[a], p[c] - p[a]).normalized();
  best = eps;
  for (size_t i = 0; i < p.size(); ++i)
    if (float h = std::fabs(Vector3::Dot(n, p[i] - p[a])); h > best)
      best = h, d = static_cast<int>(i);
  if (d < 0) return Error{"the convex mesh's points are all in one plane"};

  // The hull only grows from here, so this point stays inside and can orient each later face.
  Vector3 inside = (p[a] + p[b] + p[c] + p[d]) * 0.25f;
  std::vector<HullFace> faces = {MakeFace(p, a, b, c, inside), MakeFace(p, a, b, d, inside),
                                 MakeFace(p, a, c, d, inside), MakeFace(p, b, c, d, inside)};
  for (size_t i = 0; i < p.size(); ++i) {
    int pi = static_cast<int>(i);
    if (pi == a || pi == b || pi == c || pi == d) continue;
    // Directed edges of the faces that point i can see. One visible triangle gives three horizon
    // edges; two neighbours give six, of which the shared pair cancels, leaving four.
    std::set<std::pair<int, int>> visibleEdges;
    bool any = false;
    for (auto& f : faces) {
      // A point within eps of a face's plane does not count as outside it, so nearly coplanar
      // points add no sliver faces.
      if (f.dead || Vector3::Dot(f.normal, p[i]) - f.offset <= eps) continue;
      f.dead = any = true;
      for (int k = 0; k < 3; ++k) visibleEdges.insert({f.v[k], f.v[(k + 1) % 3]});
    }
    // No face sees the point, so it lies within the hull and adds nothing.
    if (!any) continue;
    // The horizon: edges of visible faces whose twin belongs to a hidden face.
    for (auto [from, to] : visibleEdges)
      if (!visibleEdges.count({to, from})) faces.push_back(MakeFace(p, from, to, pi, inside));
    std::erase_if(faces, [](const HullFace& f) { return f.dead; });
  }

  // Corners are not shared between faces, so each face keeps its own normal and is shaded flat.
  MeshBuilder builder;
  for (auto& f : faces) {
    uint32_t i0 = builder.Vertex(p[f.v[0]], f.normal, {0, 0});
    uint32_t i1 = builder.Vertex(p[f.v[1]], f.normal, {1, 0});
    uint32_t i2 = builder.Vertex(p[f.v[2]], f.normal, {0, 1});
    builder.Triangle(i0, i1, i2);
  }
  return builder.Done();
}

}  // namespace rf
