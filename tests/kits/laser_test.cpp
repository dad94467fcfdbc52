/*
 * Tests the look of laser beams: the registered beam material, the scrolling of its textures, and
 * the generated images. The material is shared through the asset lookup, while each line changes
 * its own copy, so tests compare the two to see that the shared one stays untouched. The image
 * tests read pixels directly and need no engine.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/game_api.h"
#include "engine/kits/laser/beam_scroll.h"
#include "engine/kits/laser/laser_assets.h"
#include "engine/render/line_renderer.h"
#include "engine/render/texture.h"

using namespace rf;

namespace {

// Four bytes per pixel, row by row, with alpha last: in a 64 wide image, pixel (0, 8) has its
// alpha at 8 x 64 x 4 + 3 = 2051.
int Alpha(const PixelImage& img, int x, int y) { return img.rgba[(y * img.width + x) * 4 + 3]; }
int Grey(const PixelImage& img, int x, int y) { return img.rgba[(y * img.width + x) * 4]; }

struct Laser : ::testing::Test {
  Engine e;
  void SetUp() override { RegisterLaserAssets(e); }
  // Gives null if the asset is missing or is not a Material; a missing one also fails the test
  // with the lookup's message.
  Material* Beam() {
    auto a = e.FindAsset("laser/beam2");
    EXPECT_TRUE(a) << a.error();
    return a ? dynamic_cast<Material*>(*a) : nullptr;
  }
};

TEST_F(Laser, SecondBeamVariantHasBothTexturesAndScalesPerLine) {
  Material* shared = Beam();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->shader().name, "Beam");
  ASSERT_TRUE(shared->HasProperty("_Noise"));
  EXPECT_NE(shared->mainTexture(), nullptr);
  EXPECT_NE(shared->GetTexture("_Noise"), nullptr);

  auto& emitter = e.CreateObject("Laser");
  auto& line = emitter.AddComponent<LineRenderer>();
  line.setSharedMaterial(shared);
  // What a beam does each frame: texture tiles = tiles per metre x its length.
  float length = 3.5f;
  line.material()->SetTextureScale("_MainTex", {1 * length, 1});
  line.material()->SetTextureScale("_Noise", {2 * length, 1});
  // 2 tiles per metre x 3.5 m = 7.
  EXPECT_EQ(line.material()->GetTextureScale("_Noise").x, 7);
  EXPECT_EQ(shared->GetTextureScale("_Noise").x, 1) << "the shared look stays as it was";

  // An unknown name must fail with a message that mentions an existing one.
  auto bad = e.FindAsset("laser/beam3");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("laser/beam2"), std::string::npos) << bad.error();
}

TEST_F(Laser, ScrollMovesTheLinesOwnTexturesOnGameTime) {
  auto& emitter = e.CreateObject("Laser");
  auto& line = emitter.AddComponent<LineRenderer>();
  line.setSharedMaterial(Beam());
  auto& scroll = emitter.AddComponent<LaserBeamScroll>();
  scroll.mainSpeed = -1.5f;
  scroll.noiseSpeed = 0.5f;
  // Half a second in all: -1.5 x 0.5 = -0.75, which wraps to 0.25, and 0.5 x 0.5 = 0.25.
  for (int i = 0; i < 4; ++i) e.RunFrame(0.125);
  EXPECT_NEAR(line.material()->GetTextureOffset("_MainTex").x, 0.25f, 1e-5f);  // -0.75 wrapped
  EXPECT_NEAR(line.material()->GetTextureOffset("_Noise").x, 0.25f, 1e-5f);
  EXPECT_EQ(Beam()->GetTextureOffset("_Noise").x, 0);
  // With game time stopped, four more frames must not move the offset.
  Time::setTimeScale(0);
  for (int i = 0; i < 4; ++i) e.RunFrame(0.125);
  EXPECT_NEAR(line.material()->GetTextureOffset("_Noise").x, 0.25f, 1e-5f);
}

TEST(LaserTextures, StreakHasABrightCoreAndBothTilesWrapSeamlessly) {
  PixelImage streak = MakeBeamStreak(64, 16);
  EXPECT_GT(Alpha(streak, 0, 8), 200);
  EXPECT_LT(Alpha(streak, 0, 0), 20);
  EXPECT_LT(std::abs(Alpha(streak, 63, 8) - Alpha(streak, 0, 8)), 8) << "tiles along the beam";

  PixelImage noise = MakeBeamNoise(64, 8, 7);
  // lo and hi start at the opposite ends, so the first pixel sets both.
  int inner = 0, seam = 0, lo = 255, hi = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      int v = Grey(noise, x, y);
      lo = std::min(lo, v), hi = std::max(hi, v);
      if (x + 1 < 64) inner = std::max(inner, std::abs(v - Grey(noise, x + 1, y)));
    }
  // Compares opposite edges, which touch when the image repeats. The seam passes if its largest
  // step is no greater than the largest between neighbours inside a row.
  for (int y = 0; y < 64; ++y)
    seam = std::max(seam, std::abs(Grey(noise, 63, y) - Grey(noise, 0, y)));
  for (int x = 0; x < 64; ++x)
    seam = std::max(seam, std::abs(Grey(noise, x, 63) - Grey(noise, x, 0)));
  EXPECT_LE(seam, inner) << "no visible seam where the tiles meet";
  EXPECT_GT(hi - lo, 100) << "enough contrast to break the streak up";
}

}  // namespace
