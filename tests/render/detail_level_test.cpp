/*
 * Checks that meshes which look small on screen are swapped for a version with fewer triangles and
 * take their shadow per vertex. The view looks along +Z from the origin, so an object's z is its
 * distance, and 720 is the picture height in pixels that sizes are measured against. The last test
 * checks the size estimate on its own.
 */
#include "engine/render/detail_level.h"

#include <gtest/gtest.h>

namespace rf {
namespace {

CameraView ViewDownZ(bool orthographic = false) {
  CameraView v;
  v.view = Matrix4x4::View(Vector3::zero(), Quaternion::identity());
  v.projection = orthographic ? Matrix4x4::Orthographic(-8, 8, -4.5f, 4.5f, 0.3f, 100)
                              : Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 1000);
  return v;
}

MeshDraw At(PrimitiveType type, Vector3 p, float scale = 1) {
  MeshDraw d;
  d.mesh = PrimitiveMesh(type);
  d.model = Matrix4x4::TRS(p, Quaternion::identity(), Vector3::one() * scale);
  return d;
}

TEST(DetailLevel, SmallOnScreenGetsTheLowDetailTwinAndAShadowPerVertex) {
  struct Case {
    PrimitiveType type;
    Vector3 at;
    float scale;
    bool low, shadowPerVertex;
  };
  // At z 80 a 60 degree view is 2 * 80 * tan(30 degrees) = 92.4 m high, about 7.8 pixels a metre.
  // Scale 10 turns the far sphere's 13 pixels into about 130, so it keeps full detail. The cube
  // shows that the two results are separate.
  const Case cases[] = {
      {PrimitiveType::Sphere, {0, 0, 5}, 1, false, false},    // near: about 220 pixels across
      {PrimitiveType::Sphere, {0, 0, 80}, 1, true, true},     // far: about 13 pixels
      {PrimitiveType::Sphere, {0, 0, 80}, 10, false, false},  // far but big
      {PrimitiveType::Capsule, {3, 0, 60}, 1, true, true},
      {PrimitiveType::Cylinder, {0, 0, 60}, 1, true, true},
      {PrimitiveType::Cube, {0, 0, 80}, 1, false, true},       // no twin: it is already plain
      {PrimitiveType::Sphere, {0, 0, -80}, 1, false, false},   // behind the camera
      {PrimitiveType::Sphere, {0, 0, 0.2f}, 1, false, false},  // the camera is inside it
  };
  for (const Case& c : cases) {
    CameraView v = ViewDownZ();
    v.meshes = {At(c.type, c.at, c.scale)};
    UseLowDetailWhenSmall(v, 720);
    const MeshDraw& d = v.meshes[0];
    // Compares mesh identity, so it relies on PrimitiveMesh giving the same mesh for a type each
    // time.
    EXPECT_EQ(d.mesh != PrimitiveMesh(c.type), c.low)
        << static_cast<int>(c.type) << " at z " << c.at.z << " scale " << c.scale;
    EXPECT_EQ(d.shadowPerVertex, c.shadowPerVertex)
        << static_cast<int>(c.type) << " at z " << c.at.z << " scale " << c.scale;
    if (c.low) {
      EXPECT_LT(d.mesh->triangles.size(), PrimitiveMesh(c.type)->triangles.size());
    }
  }
}

TEST(DetailLevel, ScreenDiameterFollowsDistanceAndOrthographicSize) {
  CameraView v = ViewDownZ();
  MeshDraw d = At(PrimitiveType::Sphere, {0, 0, 10});
  float near = ScreenDiameter(d, v, 720);
  d.model = Matrix4x4::TRS({0, 0, 20}, Quaternion::identity(), Vector3::one());
  EXPECT_NEAR(ScreenDiameter(d, v, 720), near / 2, near * 0.01f);
  // Orthographic: 9 m of height on 720 pixels, whatever the distance.
  CameraView o = ViewDownZ(true);
  // The mesh still stands at z 20, yet no distance enters the expected size: 720 / 9 = 80 pixels a
  // metre.
  float r = BoundingRadius(d);
  EXPECT_NEAR(ScreenDiameter(d, o, 720), 2 * r * 720 / 9, 0.5f);
}

}  // namespace
}  // namespace rf
