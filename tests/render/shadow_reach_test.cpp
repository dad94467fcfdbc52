/*
 * Checks the pixel rectangle that bounds where casters can shadow the ground: shadow points are
 * worked out independently, then projected through the camera the rectangle was computed for.
 * Input that casts no shadow on the ground must give an empty rectangle, and input that cannot be
 * narrowed must give the whole screen. Cutting a hole out of a rectangle and boxing a turned mesh
 * are checked on plain numbers.
 */
#include "engine/render/shadow_reach.h"

#include <gtest/gtest.h>

namespace rf {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A camera 6 m up and 16 m back, looking down at a 60 m ground at y = 0.
Matrix4x4 ViewProjection() {
  Quaternion tilt = Quaternion::Euler(18, 0, 0);
  return Matrix4x4::Perspective(55, 16.0f / 9, 0.3f, 1000) * Matrix4x4::View({0, 6, -16}, tilt);
}

const WorldBox kGround{{-30, 0, -30}, {30, 0, 30}};
// Pitched 50 degrees down, so dir.y is negative and the division in OnGround is defined.
const Vector3 kSun = Quaternion::Euler(50, -30, 0) * Vector3::forward();

bool Inside(const PixelRect& r, Vector3 p) {
  Vector3 s = ViewProjection().MultiplyPoint(p);
  float x = (s.x * 0.5f + 0.5f) * kWidth, y = (s.y * 0.5f + 0.5f) * kHeight;
  // Half-open like the rectangle's width: x1 and y1 are the first pixels outside.
  return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}

// Where the ray from a caster's point along the light meets the ground.
Vector3 OnGround(Vector3 p, Vector3 dir) { return p + dir * (p.y / -dir.y); }

TEST(ShadowReach, HoldsEveryShadowedGroundPointAndLeavesTheRestOut) {
  const WorldBox casters[] = {{{-1, 0, 2}, {1, 2, 4}}, {{5, 0.5f, 8}, {6, 1.5f, 9}}};
  PixelRect reach =
      ShadowReach({casters[0], casters[1]}, 0.1f, kSun, kGround, ViewProjection(), kWidth, kHeight);
  ASSERT_FALSE(reach.Empty());
  for (const WorldBox& c : casters)
    for (int i = 0; i <= 4; ++i)
      for (int j = 0; j <= 4; ++j)
        for (int k = 0; k <= 4; ++k) {
          // Quarter steps from min to max include the box's corners and faces; y from 0 to 2 gives
          // 0, 0.5, 1, 1.5 and 2.
          Vector3 p{c.min.x + (c.max.x - c.min.x) * i / 4, c.min.y + (c.max.y - c.min.y) * j / 4,
                    c.min.z + (c.max.z - c.min.z) * k / 4};
          EXPECT_TRUE(Inside(reach, OnGround(p, kSun))) << p.x << " " << p.y << " " << p.z;
        }
  // 8 m ahead of the camera and 6 m below it is about 37 degrees down, against a tilt of 18, so
  // the point is on screen and only narrowing excludes it.
  EXPECT_FALSE(Inside(reach, {0, 0, -8}));  // the ground in front of the camera
  EXPECT_LT(reach.Area(), static_cast<long>(kWidth) * kHeight / 2);
}

TEST(ShadowReach, EmptyOrWholeScreenWhenItCannotBeNarrowed) {
  const PixelRect whole{0, 0, kWidth, kHeight};
  auto reach = [](std::vector<WorldBox> casters, Vector3 sun) {
    return ShadowReach(casters, 0, sun, kGround, ViewProjection(), kWidth, kHeight);
  };
  EXPECT_TRUE(reach({}, kSun).Empty());
  EXPECT_TRUE(reach({{{0, -3, 0}, {1, -1, 1}}}, kSun).Empty());  // under the ground
  // Level light never comes down to the ground, so there is no landing point to bound.
  PixelRect sideways = reach({{{0, 0, 0}, {1, 1, 1}}}, {1, 0, 0});
  EXPECT_EQ(sideways.Area(), whole.Area());
  // Light towards the camera: the shadow lands on the ground behind it.
  PixelRect behind = reach({{{-1, 4, -15}, {1, 5, -14}}}, Vector3{0, -1, -1}.normalized());
  // Each point moves back as far as it falls: y 4, z -14 lands at z -18 and y 5, z -15 at z -20,
  // both behind the camera at z -16.
  EXPECT_EQ(behind.Area(), whole.Area());
}

TEST(ShadowReach, RectsAroundAHoleCoverTheRestExactlyOnce) {
  const PixelRect within{100, 50, 900, 600};
  const PixelRect holes[] = {
      {300, 200, 500, 400}, {0, 0, 2000, 2000}, {0, 300, 2000, 2000}, {1000, 0, 1200, 100}};
  for (const PixelRect& hole : holes) {
    // The hole clipped to within. The third becomes {100, 300, 900, 600}, leaving 440000 - 240000
    // = 200000 pixels; the fourth gets x0 1000 > x1 900, which is empty, so nothing is cut out.
    PixelRect h{std::max(hole.x0, within.x0), std::max(hole.y0, within.y0),
                std::min(hole.x1, within.x1), std::min(hole.y1, within.y1)};
    long covered = 0;
    for (const PixelRect& r : RectsAround(hole, within)) {
      covered += r.Area();
      EXPECT_TRUE(r.x0 >= within.x0 && r.y0 >= within.y0 && r.x1 <= within.x1 && r.y1 <= within.y1);
      if (!h.Empty()) {
        EXPECT_TRUE(r.x1 <= h.x0 || r.x0 >= h.x1 || r.y1 <= h.y0 || r.y0 >= h.y1);
      }
    }
    EXPECT_EQ(covered, within.Area() - h.Area());
  }
}

TEST(ShadowReach, WorldBoundsFollowRotationAndScale) {
  MeshDraw d;
  d.mesh = PrimitiveMesh(PrimitiveType::Cube);
  d.model = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 45, 0), {2, 1, 1});
  WorldBox b = WorldBounds(d);
  float reach = (2 + 1) * 0.5f * std::sqrt(0.5f);  // half of x and z widths, turned 45 degrees
  EXPECT_NEAR(b.min.x, 1 - reach, 1e-4f);
  EXPECT_NEAR(b.max.z, 3 + reach, 1e-4f);
  EXPECT_NEAR(b.min.y, 1.5f, 1e-4f);
  EXPECT_NEAR(b.max.y, 2.5f, 1e-4f);
}

}  // namespace
}  // namespace rf
