/*
 * Tests the frame time text, the label layout and the two overlays that use them, from pure
 * functions up to the real start-up scene. Each frame an overlay blends the measured time into its
 * deltaTime, which frame_time::Text turns into words, while frame_time::Layout gives the label's
 * place and font. World::Frames feeds steps of 1/60 second, so the expected readings are known in
 * advance. Other tests cover which overlays survive together and how a key switches them.
 */
#include "game/hud/fps_display.h"

#include <gtest/gtest.h>

#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/ui/hud_layout.h"
#include "tests/hud/hud_world.h"

using namespace rf;
using hud_testing::World;

namespace {

TEST(FrameTime, TextShowsMillisecondsToOneDecimalAndWholeFrames) {
  // Text rounds both numbers: 0.0069 s is 6.9 ms and 1 / 0.0069 = 144.9, shown as 145, while 2.5 s
  // gives 0.4 and so 0 fps.
  const std::pair<float, const char*> cases[] = {
      {1.0f / 60, "16.7 ms (60 fps)"}, {0.05f, "50.0 ms (20 fps)"},
      {1.0f / 30, "33.3 ms (30 fps)"}, {0.1234f, "123.4 ms (8 fps)"},
      {0.0069f, "6.9 ms (145 fps)"},   {2.5f, "2500.0 ms (0 fps)"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(frame_time::Text(seconds), text) << seconds;
}

TEST(FrameTime, LabelSizesUseIntegerDivisionOfTheScreenHeight) {
  struct Case {
    // fontSize equals h * 2 / divisor and labelHeight h * 2 / 100, both cut to whole numbers. A
    // height of 49 gives 98 / 40 = 2 and 98 / 100 = 0, so a tiny screen gets a label of no height.
    int h, divisor, fontSize, labelHeight;
  } cases[] = {{1080, 40, 54, 21}, {1080, 20, 108, 21}, {720, 40, 36, 14},
               {720, 20, 72, 14},  {49, 40, 2, 0},      {19, 20, 1, 0}};
  for (const Case& c : cases) {
    frame_time::Label l = frame_time::Layout(1920, c.h, 5, 300, c.divisor, Color::black());
    EXPECT_EQ(l.style.fontSize, c.fontSize) << c.h << "/" << c.divisor;
    EXPECT_EQ(l.rect.height, c.labelHeight) << c.h;
    EXPECT_EQ(l.rect.width, 1920);
    EXPECT_EQ(l.rect.x, 5);
    EXPECT_EQ(l.rect.y, 300);
    EXPECT_EQ(l.style.alignment, TextAnchor::MiddleLeft);
  }
}

TEST(FrameTime, ASteadySixtyFramesASecondSettlesAtSixty) {
  World w(1920, 1080);
  auto& black = w.engine.CreateObject("FPSDisplay").AddComponent<FPSDisplay>();
  auto& white = w.engine.CreateObject("fpsDisplay").AddComponent<fpsDisplay>();
  w.Frames(1);
  EXPECT_NEAR(black.deltaTime, 0.1f / 60, 1e-7) << "one tenth of the way from 0";
  // Every frame leaves nine tenths of the gap, and 0.9 to the power 300 is about 2e-14, far below
  // the one decimal shown.
  w.Frames(299);
  EXPECT_EQ(frame_time::Text(black.deltaTime), "16.7 ms (60 fps)");
  EXPECT_EQ(frame_time::Text(white.deltaTime), "16.7 ms (60 fps)");
  EXPECT_EQ(black.YPosition, 300);
  EXPECT_EQ(black.XPosition, 0);
}

TEST(FrameTime, APausedGameStillMeasuresItsFrames) {
  World w;
  auto& overlay = w.engine.CreateObject("FPSDisplay").AddComponent<FPSDisplay>();
  // Scaled time stands still at 0, so the overlay can reach 16.7 ms only from unscaled time.
  Time::setTimeScale(0);
  w.Frames(300);
  EXPECT_EQ(frame_time::Text(overlay.deltaTime), "16.7 ms (60 fps)");
}

TEST(FrameTime, TheBlackOverlayIsTheRunsOnlyOneAndTheWhiteOneJustSurvives) {
  World w;
  auto& first = w.engine.CreateObject("first").AddComponent<FPSDisplay>();
  GameObject& second = w.engine.CreateObject("second");
  second.AddComponent<FPSDisplay>();
  // Taken before the frame that destroys the object: a Ref then reads as empty, while the plain
  // reference would dangle.
  Ref<GameObject> secondRef(&second);
  auto& whiteA = w.engine.CreateObject("whiteA").AddComponent<fpsDisplay>();
  auto& whiteB = w.engine.CreateObject("whiteB").AddComponent<fpsDisplay>();
  w.Frames(1);
  EXPECT_EQ(FPSDisplay::Instance.get(), &first);
  EXPECT_EQ(first.gameObject().scene(), w.engine.persistentScene().id);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(whiteA.gameObject().scene(), w.engine.persistentScene().id);
  EXPECT_EQ(whiteB.gameObject().scene(), w.engine.persistentScene().id);
}

TEST(FrameTime, TheKeySwitchesBothOverlaysOnItsObject) {
  World w;
  GameObject& go = w.engine.CreateObject("FrameTime");
  auto& black = go.AddComponent<FPSDisplay>();
  auto& white = go.AddComponent<fpsDisplay>();
  black.setEnabled(false);
  white.setEnabled(false);
  go.AddComponent<FrameTimeOverlayKey>();
  w.Frames(1);
  w.input->KeyDown(KeyCode::F3);
  w.Frames(1);
  EXPECT_TRUE(black.enabled());
  EXPECT_TRUE(white.enabled());
  // Reading the held state instead of the press would flip three more times here and end switched
  // off.
  w.Frames(3);
  EXPECT_TRUE(black.enabled()) << "held, not pressed again";
  w.input->KeyUp(KeyCode::F3);
  w.input->KeyDown(KeyCode::F3);
  // The second frame shows that the new press also counts once.
  w.Frames(2);
  EXPECT_FALSE(black.enabled());
  EXPECT_FALSE(white.enabled());
}

// A rectangle from the top-left corner, y down, like the overlays' labels.
bool Overlap(const Rect& a, const Rect& b) {
  // Strict comparisons, so boxes that only share an edge do not overlap.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& r, int width, int height) {
  // A box that ends exactly on the screen's edge still counts as inside.
  return r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height;
}

TEST(FrameTime, TheStartUpOverlaysReadAtAnyLandscapeSizeAndKeepClearOfTheSettingsWindow) {
  const std::pair<int, int> sizes[] = {{480, 270},   {640, 360},   {800, 600},
                                       {1024, 768},  {1280, 720},  {1280, 800},
                                       {1920, 1080}, {2560, 1080}, {3840, 2160}};
  const size_t widest = frame_time::Text(0.1f).size();  // "100.0 ms (10 fps)"
  for (auto [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    World w(width, height);
    ASSERT_TRUE(hud_testing::OpenGameContent(w));
    ASSERT_TRUE(w.engine.LoadSceneNow("boot"));
    w.Frames(2);
    GameObject* overlays = w.engine.FindPath("FrameTime");
    GameObject* window = w.engine.FindPath("GameManager/HUD/settingsWindow");
    ASSERT_TRUE(overlays && window);
    window->SetActive(true);
    // The positions come from the components as the scene loaded them, so moving an overlay in the
    // scene is tested too.
    auto* small = overlays->GetComponent<FPSDisplay>();
    auto* large = overlays->GetComponent<fpsDisplay>();
    Rect smallText =
        frame_time::TextBounds(frame_time::Layout(width, height, small->XPosition, small->YPosition,
                                                  frame_time::kSmallFontDivisor, Color::black()),
                               widest);
    Rect largeText =
        frame_time::TextBounds(frame_time::Layout(width, height, large->XPosition, large->YPosition,
                                                  frame_time::kLargeFontDivisor, Color::white()),
                               widest);
    ScreenRect s = *ScreenRectOf(*window);
    // ScreenRect counts y upwards and the labels downwards, so the top edge is height - max.y: on
    // a height of 720 a max.y of 700 becomes 20.
    Rect windowBox{s.min.x, height - s.max.y, s.max.x - s.min.x, s.max.y - s.min.y};

    EXPECT_TRUE(Inside(smallText, width, height));
    EXPECT_TRUE(Inside(largeText, width, height));
    EXPECT_LE(smallText.y + smallText.height, largeText.y + 0.01f) << "the small one above";
    EXPECT_FALSE(Overlap(smallText, windowBox));
    EXPECT_FALSE(Overlap(largeText, windowBox));
  }
}

TEST(FrameTime, AnUnknownKeyNameIsReportedWithItsObject) {
  World w;
  GameObject& go = w.Dormant("FrameTime");
  go.AddComponent<FrameTimeOverlayKey>().key = "NoSuchKey";
  go.SetActive(true);
  w.Frames(1);
  ASSERT_EQ(w.logs.size(), 1u);
  EXPECT_NE(w.logs[0].find("FrameTime"), std::string::npos);
  EXPECT_NE(w.logs[0].find("NoSuchKey"), std::string::npos);
}

}  // namespace
