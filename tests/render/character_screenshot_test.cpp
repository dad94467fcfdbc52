// The character as the off-screen GL backend draws it: a body (head above
// shoulders, two legs), torn apart cleanly where a part comes off, and all grey
// once its materials are swapped. Silhouettes, not pixel art.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/input_system.h"
#include "engine/kits/puppet/body_mesh.h"
#include "engine/render/camera.h"
#include "engine/render/lighting.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "tests/puppet/source_rigs.h"
#include "tests/render/pixels.h"

namespace rf {
namespace {

constexpr int kHead = 12, kLeftForearm = 10, kLeftHand = 11;

using testpixels::At;
using testpixels::Rgb;

class CharacterShot : public ::testing::TestWithParam<RigStyle> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto w = OpenWindow({.width = 240, .height = 320, .vsync = false});
    ASSERT_TRUE(w) << w.error();
    window_ = std::move(*w);
    engine_ = std::make_unique<Engine>();
    engine_->AddSystem<InputSystem>(window_.get());
    auto backend = CreateRenderBackend(*window_);
    ASSERT_TRUE(backend) << backend.error();
    auto& render = engine_->AddSystem<RenderSystem>(*window_, std::move(*backend));
    render.setBodySource([](const SkinnedMeshRenderer& s) {
      return LoadBodyMesh(testing::SourceContentDir(), s.body, {s.sleeves, s.trouserLegs});
    });
    const RigTable& rig = testing::SourceRig(GetParam());
    height_ = rig.height;
    body_ = BuildBodyMesh(rig, {});
    GameObject& cam = engine_->CreateObject("cam");
    cam.tag = "MainCamera";
    camera_ = &cam.AddComponent<Camera>();
    cam.transform().setPosition({0, height_ * 0.5f, -2.6f});
    GameObject& sun = engine_->CreateObject("sun");
    sun.AddComponent<Light>().shadows = LightShadows::None;
    sun.transform().setEulerAngles({30, 20, 0});
    skin_ = &MakeSkin();
  }
  void TearDown() override { engine_.reset(); }

  // The rig's bones at rest, as plain objects, under a skin that draws its body.
  SkinnedMeshRenderer& MakeSkin() {
    GameObject& root = engine_->CreateObject("rig");
    for (size_t i = 0; i < body_.parents.size(); ++i) {
      int p = body_.parents[i];
      GameObject& bone =
          engine_->CreateObject("bone" + std::to_string(i), p < 0 ? &root.transform() : bones_[p]);
      bone.transform().setPosition(body_.bindPositions[i]);
      bones_.push_back(&bone.transform());
    }
    GameObject& go = engine_->CreateObject("skin");
    auto& skin = go.AddComponent<SkinnedMeshRenderer>();
    skin.body = RigNameOf(GetParam());
    for (Transform* b : bones_) skin.bones.push_back(b);
    red_.setColor({1, 0, 0, 1});
    skin.sharedMaterials = {&red_};
    return skin;
  }

  PixelImage Frame() {
    engine_->RunFrame(1.0 / 60);
    auto img = window_->ReadPixels();
    EXPECT_TRUE(img) << img.error();
    window_->Present();
    return img ? *img : PixelImage{};
  }
  static bool Red(Rgb p) { return p.r > 150 && p.g < 90 && p.b < 90; }
  int RowAt(float worldY) const {
    Vector3 s = camera_->WorldToScreenPoint({0, worldY, 0});
    return window_->height() - 1 - static_cast<int>(s.y);
  }
  // The runs of red pixels across one row: [first, last] columns.
  static std::vector<std::pair<int, int>> Runs(const PixelImage& img, int row) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < img.width; ++x) {
      if (!Red(At(img, x, row))) continue;
      if (!runs.empty() && runs.back().second == x - 1)
        runs.back().second = x;
      else
        runs.push_back({x, x});
    }
    return runs;
  }
  static int Width(const std::vector<std::pair<int, int>>& runs) {
    return runs.empty() ? 0 : runs.back().second - runs.front().first + 1;
  }
  int TopRow(const PixelImage& img) const {
    for (int y = 0; y < img.height; ++y)
      if (!Runs(img, y).empty()) return y;
    return img.height;
  }
  int ColAt(float worldX) const {
    return static_cast<int>(camera_->WorldToScreenPoint({worldX, height_ * 0.5f, 0}).x);
  }
  // Moves a bone, and the bones below it, by `by`.
  void Shift(int bone, Vector3 by) { bones_[bone]->setPosition(bones_[bone]->position() + by); }

  std::unique_ptr<Window> window_;
  Material red_{"Unlit"}, grey_{"Unlit"};  // outlive the engine's renderers
  std::unique_ptr<Engine> engine_;
  Camera* camera_ = nullptr;
  SkinMesh body_;
  std::vector<Transform*> bones_;
  SkinnedMeshRenderer* skin_ = nullptr;
  float height_ = 0;
};

TEST_P(CharacterShot, StandingItHasAHeadOnShouldersAndTwoLegs) {
  PixelImage img = Frame();
  int head = Width(Runs(img, RowAt(height_ - 0.12f)));
  int shoulders = Width(Runs(img, RowAt(body_.bindPositions[9].y - 0.03f)));
  EXPECT_GT(head, 5);
  EXPECT_LT(head, shoulders * 0.6f);
  // Between the knees and the ankles the legs stand apart.
  float shin = (body_.bindPositions[2].y + body_.bindPositions[3].y) * 0.5f;
  auto legs = Runs(img, RowAt(shin));
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_GT(legs[1].first - legs[0].second, 2);
  // Shoes on the floor, hair at the top of the head.
  EXPECT_FALSE(Runs(img, RowAt(0.02f)).empty());
  EXPECT_NEAR(TopRow(img), RowAt(height_), 4);
}

TEST_P(CharacterShot, BrokenTheHeadComesOffCleanly) {
  float neckTop = body_.bindPositions[kHead].y;
  Shift(kHead, {0, 0.5f, 0});
  PixelImage img = Frame();
  // Nothing drawn between the torso and the flown head: no skin stretched across.
  for (float y = neckTop + 0.1f; y < neckTop + 0.4f; y += 0.02f)
    EXPECT_TRUE(Runs(img, RowAt(y)).empty()) << "at " << y << " m";
  EXPECT_FALSE(Runs(img, RowAt(height_ + 0.3f)).empty());  // the head, up there
  EXPECT_FALSE(Runs(img, RowAt(neckTop - 0.1f)).empty());  // the shoulders, still here
}

// The body's buffers are refilled from frame to frame: each picture shows that frame's pose
// and tears, not an earlier one's.
TEST_P(CharacterShot, FromFrameToFrameTheBodyFollowsItsBonesAndTears) {
  PixelImage whole = Frame();
  float neckTop = body_.bindPositions[kHead].y;
  Shift(kHead, {0, 0.5f, 0});
  PixelImage torn = Frame();
  for (float y = neckTop + 0.1f; y < neckTop + 0.4f; y += 0.02f)
    EXPECT_TRUE(Runs(torn, RowAt(y)).empty()) << "at " << y << " m";
  EXPECT_FALSE(Runs(torn, RowAt(height_ + 0.3f)).empty());
  Shift(kHead, {0, -0.5f, 0});
  PixelImage mended = Frame();
  EXPECT_TRUE(mended.rgba == whole.rgba) << "back in place, the neck joins the head again";
}

TEST_P(CharacterShot, BrokenAForearmFliesOffWithNoStrand) {
  Vector3 elbow = body_.bindPositions[kLeftForearm], hand = body_.bindPositions[kLeftHand];
  Shift(kLeftForearm, {-0.6f, 0, 0});
  PixelImage img = Frame();
  // Sky all the way between the stump and the flown forearm, at every height it spans.
  for (float y = hand.y; y < elbow.y + 0.05f; y += 0.02f)
    for (int x = ColAt(elbow.x - 0.48f); x <= ColAt(elbow.x - 0.12f); ++x)
      ASSERT_FALSE(Red(At(img, x, RowAt(y)))) << "at " << y << " m";
  auto runs = Runs(img, RowAt((elbow.y + hand.y) * 0.5f));
  ASSERT_GE(runs.size(), 2u);
  EXPECT_LT(runs.front().second, ColAt(elbow.x - 0.48f));  // the forearm, out there
}

TEST_P(CharacterShot, SwappingTheMaterialsTurnsTheWholeBodyGrey) {
  Material skin("Unlit"), shirt("Unlit");
  skin.setColor({0.9f, 0.7f, 0.55f, 1});
  shirt.setColor({0.1f, 0.3f, 0.9f, 1});
  skin_->sharedMaterials = {&skin, &shirt, &red_, &red_, &red_, &red_};
  // Unsmoothed: smoothing shades the sky just outside the outline towards the body,
  // which the body mask below would take for the body.
  engine_->CreateObject("look").AddComponent<RenderSettings>().smoothEdges = false;
  skin_->setEnabled(false);
  PixelImage sky = Frame();
  skin_->setEnabled(true);
  PixelImage before = Frame();
  Rgb chest = At(before, before.width / 2, RowAt(body_.bindPositions[8].y + 0.1f));
  EXPECT_GT(chest.b, chest.r + 80);  // the shirt
  grey_.setColor({0.5f, 0.5f, 0.5f, 1});
  skin_->setMaterials({&grey_});
  PixelImage after = Frame();
  auto isBody = [&](int x, int y) {
    Rgb a = At(sky, x, y), b = At(before, x, y);
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
  };
  int body = 0;
  for (int y = 1; y + 1 < after.height; ++y)
    for (int x = 1; x + 1 < after.width; ++x) {
      // Inside the body, away from its edges.
      if (!isBody(x, y) || !isBody(x - 1, y) || !isBody(x + 1, y) || !isBody(x, y - 1) ||
          !isBody(x, y + 1))
        continue;
      ++body;
      Rgb a = At(after, x, y);
      ASSERT_NEAR(a.r, 128, 3) << x << "," << y;
      ASSERT_NEAR(a.g, 128, 3) << x << "," << y;
      ASSERT_NEAR(a.b, 128, 3) << x << "," << y;
    }
  EXPECT_GT(body, 1000);
}

INSTANTIATE_TEST_SUITE_P(Rigs, CharacterShot, ::testing::Values(RigStyle::Old, RigStyle::New),
                         [](const auto& info) { return std::string(RigNameOf(info.param)); });

}  // namespace
}  // namespace rf
