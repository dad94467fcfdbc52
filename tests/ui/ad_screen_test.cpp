// The test ads as a window shows them, through SDL's off-screen driver.
#include "engine/ui/ad_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/mediation.h"
#include "engine/sdk/profile.h"
#include "engine/ui/ui_system.h"

namespace rf {
namespace {

struct Rgb {
  int r, g, b;
  // Ranges and not exact values, so small differences in drawing do not matter. This one matches
  // the strong yellow of a banner, the next the dark blue of a full-screen ad.
  bool strip() const { return r > 230 && g > 200 && g < 240 && b < 90; }
  bool fullScreen() const { return r < 60 && g < 60 && b > 50 && b < 80; }
};

// Runs a real window and renderer without a display, so a test can look at the pixels the player
// would see. The engine's systems use the window, so the window has to outlive the engine.
class AdScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before the window opens, because SDL picks its video driver when it starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto w = OpenWindow({.width = 640, .height = 360, .vsync = false});
    ASSERT_TRUE(w) << w.error();
    window_ = std::move(*w);
    engine_ = std::make_unique<Engine>();
    engine_->AddSystem<sdk::SdkProfile>();
    engine_->AddSystem<InputSystem>(window_.get());
    auto backend = CreateRenderBackend(*window_);
    ASSERT_TRUE(backend) << backend.error();
    engine_->AddSystem<RenderSystem>(*window_, std::move(*backend));
    InstallAdScreen(engine_->AddSystem<UiSystem>(*window_));
    engine_->CreateObject("cam").AddComponent<Camera>();
    mediation_ = &engine_->AddSystem<sdk::Mediation>(*engine_);
    network_ = &engine_->AddSystem<sdk::AdNetwork>(*engine_);
  }
  // Ends the engine while the window its systems refer to still exists.
  void TearDown() override { engine_.reset(); }

  // Runs n frames and returns the picture of the last one. It is read before Present, since a back
  // buffer need not keep its contents once shown. With n of 1 the loop is skipped.
  PixelImage Frames(int n) {
    for (int i = 1; i < n; ++i) {
      engine_->RunFrame(1.0 / 60);
      window_->Present();
    }
    engine_->RunFrame(1.0 / 60);
    auto img = window_->ReadPixels();
    EXPECT_TRUE(img) << img.error();
    window_->Present();
    return img ? *img : PixelImage{};
  }
  static Rgb At(const PixelImage& img, int x, int yFromTop) {
    // Four bytes a pixel, rows from the top: in a 640-pixel-wide image, (10, 352) starts at byte
    // (352 * 640 + 10) * 4 = 901160. Alpha is ignored.
    const uint8_t* p = &img.rgba[(static_cast<size_t>(yFromTop) * img.width + x) * 4];
    return {p[0], p[1], p[2]};
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Engine> engine_;
  sdk::Mediation* mediation_ = nullptr;
  sdk::AdNetwork* network_ = nullptr;
};

TEST_F(AdScreen, TheMediationBannerIsAStripAtTheBottomAndAnInterstitialWaitsForThePlayer) {
  const std::string unit = "0123456789abcdef";
  mediation_->SetSdkKey("k");
  mediation_->InitializeSdk();
  Frames(30);
  mediation_->CreateBanner(unit, sdk::MediationBannerPosition::BottomCenter);
  mediation_->ShowBanner(unit);
  PixelImage img = Frames(30);
  // 50 reference pixels high: 25 of this 360-pixel screen, the full width.
  EXPECT_TRUE(At(img, 10, 352).strip());
  EXPECT_TRUE(At(img, 630, 340).strip());
  // The strip starts at row 360 - 25 = 335, so row 340 is inside it and row 330 just above.
  EXPECT_FALSE(At(img, 320, 330).strip());
  mediation_->LoadInterstitial(unit);
  Frames(30);
  mediation_->ShowInterstitial(unit);
  // Four seconds of frames.
  img = Frames(240);  // past ads.close: in a window the player closes it
  ASSERT_TRUE(mediation_->fullScreen());
  EXPECT_TRUE(At(img, 100, 200).fullScreen());
  mediation_->CloseFullScreen();
  img = Frames(2);
  EXPECT_FALSE(mediation_->fullScreen());
  EXPECT_FALSE(At(img, 100, 200).fullScreen());
}

TEST_F(AdScreen, TheMediumRectangleIsABoxAtTheBottomCentre) {
  auto box = network_->CreateBanner("u", sdk::AdSize::MediumRectangle(), sdk::AdPosition::Bottom);
  box->LoadAd({});
  PixelImage img = Frames(30);
  // 300 x 250 reference pixels: 150 x 125 here, centred.
  EXPECT_TRUE(At(img, 320, 250).strip());
  EXPECT_TRUE(At(img, 250, 350).strip());
  // The box runs from x 245 to 395 and from row 235 to the bottom. So x 250 is inside and 230
  // outside, and row 225 is above it.
  EXPECT_FALSE(At(img, 230, 350).strip());
  EXPECT_FALSE(At(img, 320, 225).strip());
  box->Hide();
  // Hiding has to show in the very next frame.
  img = Frames(1);
  EXPECT_FALSE(At(img, 320, 300).strip());
}

}  // namespace
}  // namespace rf
