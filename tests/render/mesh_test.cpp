/*
 * Checks the built-in primitive meshes and the convex hull builder by their geometry: bounds,
 * normal counts and the side the triangles face. Facing is worked out from vertex order with a
 * cross product, so a wrong winding fails even if the stored normals are right. Closed shapes are
 * tested against a point inside them; the plane and the quad have no inside and are tested against
 * an axis.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

namespace rf {
namespace {

// Every triangle of a closed mesh around `centre` faces away from it.
void ExpectOutward(const Mesh& m, Vector3 centre) {
  // The loop reads three indices at a time and would run past the end on a remainder, so this
  // check has to stop the function.
  ASSERT_EQ(m.triangles.size() % 3, 0u);
  for (size_t i = 0; i < m.triangles.size(); i += 3) {
    Vector3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]],
            c = m.vertices[m.triangles[i + 2]];
    // The length of n does not matter, as just the sign of the dot product is tested. A triangle
    // without area gives 0 and fails too.
    Vector3 n = Vector3::Cross(b - a, c - a);
    EXPECT_GT(Vector3::Dot(n, (a + b + c) / 3 - centre), 0) << "triangle " << i / 3;
  }
}

TEST(Primitives, SizesAsTheScenesExpect) {
  struct Case {
    PrimitiveType type;
    Vector3 min, max;
  };
  const Case cases[] = {
      {PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}},
      {PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
  };
  for (auto& c : cases) {
    auto m = PrimitiveMesh(c.type);
    for (int k = 0; k < 3; ++k) {
      // Indexing from x relies on Vector3 holding x, y and z as three adjacent floats.
      EXPECT_NEAR((&m->boundsMin.x)[k], (&c.min.x)[k], 1e-3f) << static_cast<int>(c.type);
      EXPECT_NEAR((&m->boundsMax.x)[k], (&c.max.x)[k], 1e-3f) << static_cast<int>(c.type);
    }
    EXPECT_EQ(m->normals.size(), m->vertices.size());
  }
}

TEST(Primitives, ClosedShapesFaceOutwards) {
  for (auto t : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                 PrimitiveType::Cylinder}) {
    SCOPED_TRACE(static_cast<int>(t));
    ExpectOutward(*PrimitiveMesh(t), Vector3::zero());
  }
}

TEST(Primitives, PlaneFacesUpAndQuadFacesTheDefaultCamera) {
  auto plane = PrimitiveMesh(PrimitiveType::Plane);
  auto& p = *plane;
  // The first triangle stands for the whole mesh, here and for the quad below.
  Vector3 n = Vector3::Cross(p.vertices[p.triangles[1]] - p.vertices[p.triangles[0]],
                             p.vertices[p.triangles[2]] - p.vertices[p.triangles[0]]);
  EXPECT_GT(n.y, 0);
  auto quad = PrimitiveMesh(PrimitiveType::Quad);
  auto& q = *quad;
  n = Vector3::Cross(q.vertices[q.triangles[1]] - q.vertices[q.triangles[0]],
                     q.vertices[q.triangles[2]] - q.vertices[q.triangles[0]]);
  EXPECT_LT(n.z, 0);  // towards a camera behind it looking along +z
}

TEST(ConvexHull, KeepsOnlyTheOuterPoints) {
  std::vector<Vector3> pts;
  // The low three bits of i pick the signs: i = 5, binary 101, gives (1, -1, 1).
  for (int i = 0; i < 8; ++i)
    pts.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
  pts.push_back({0.2f, 0.1f, -0.3f});  // inside
  pts.push_back({0, 0, 0});
  auto hull = ConvexHullMesh(pts);
  ASSERT_TRUE(hull) << hull.error();
  // Six square faces of two triangles each make 12 triangles, or 36 indices.
  EXPECT_EQ((*hull)->triangles.size(), 12u * 3);
  ExpectOutward(**hull, Vector3::zero());
  // The inner points have x = 0.2 and x = 0, so either one left among the vertices would fail
  // here.
  for (auto& v : (*hull)->vertices) EXPECT_NEAR(std::fabs(v.x), 1, 1e-5f);
}

TEST(ConvexHull, RejectsFlatAndTinySets) {
  EXPECT_FALSE(ConvexHullMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  // Enough points for a solid, but all at z = 0. The last case below has four points that are all
  // the same.
  auto flat = ConvexHullMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}});
  ASSERT_FALSE(flat);
  EXPECT_NE(flat.error().find("one plane"), std::string::npos);
  EXPECT_FALSE(ConvexHullMesh({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));
}

}  // namespace
}  // namespace rf
