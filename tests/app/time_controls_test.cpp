// The time keys as a window reads them, through SDL's off-screen driver.
#include "app/time_controls.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/ui/ui_system.h"

namespace rf::app {
namespace {

TEST(TimeControlsLabel, SaysWhatTimeIsDoing) {
  struct Case {
    float speed;
    bool paused;
    const char* label;
  };
  for (const Case& c :
       {Case{1, false, ""}, Case{0.5f, false, "SLOW MOTION 1/2"},
        Case{0.125f, false, "SLOW MOTION 1/8"}, Case{1, true, "PAUSED - N: one step"},
        Case{0.25f, true, "PAUSED - N: one step - SLOW MOTION 1/4"}}) {
    ViewTime v;
    v.speed = c.speed;
    v.paused = c.paused;
    EXPECT_EQ(ViewTimeLabel(v), c.label);
  }
  EXPECT_EQ(SpeedName(1), "1x");
  EXPECT_EQ(SpeedName(0.25f), "1/4");
}

TEST(TimeControlsKeys, PauseThenStepThenSlowMotion) {
  ViewTime v;
  ApplyTimeKeys(v, {.step = true});  // no step unless paused
  EXPECT_FALSE(v.stepPending);
  ApplyTimeKeys(v, {.togglePause = true, .step = true});
  EXPECT_TRUE(v.paused);
  EXPECT_TRUE(v.stepPending);
  ApplyTimeKeys(v, {.cycleSpeed = true});
  EXPECT_EQ(v.speed, 0.5f);
}

class TimeControlsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto w = OpenWindow({.width = 640, .height = 360, .vsync = false});
    ASSERT_TRUE(w) << w.error();
    window_ = std::move(*w);
    engine_ = std::make_unique<Engine>();
    input_ = &engine_->AddSystem<InputSystem>(window_.get());
    auto backend = CreateRenderBackend(*window_);
    ASSERT_TRUE(backend) << backend.error();
    engine_->AddSystem<RenderSystem>(*window_, std::move(*backend));
    engine_->AddSystem<UiSystem>(*window_);
    engine_->AddSystem<TimeControls>(*engine_);
  }
  void TearDown() override { engine_.reset(); }

  uint64_t Steps() const { return engine_->time().fixedStepCount; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine_->RunFrame(1.0 / 60);
      window_->Present();
    }
  }
  void Tap(KeyCode key) {
    input_->KeyDown(key);
    Frames(1);
    input_->KeyUp(key);
    Frames(1);
  }

  // A left press from the window itself, at a point in window pixels (top-left origin).
  void ClickAt(int x, int y) {
    SDL_WarpMouseInWindow(window_->sdlWindow(), x, y);
    Frames(2);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window_->sdlWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    engine_->RunFrame(1.0 / 60);
    window_->Present();
  }
  void ReleaseLeft() {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window_->sdlWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    Frames(2);
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Engine> engine_;
  InputSystem* input_ = nullptr;
};

// A press on the time bar never reaches the game, which would take it for a
// grab of the ragdoll; a press on the scene still does.
TEST_F(TimeControlsWindow, APressOnTheBarIsNotTheGames) {
  Frames(3);
  ClickAt(320, 180);
  EXPECT_TRUE(input_->button(0).down);
  ReleaseLeft();
  EXPECT_FALSE(input_->button(0).held);

  ClickAt(630, static_cast<int>(360 * 0.15f) + 8);  // the bar's right end
  EXPECT_FALSE(input_->button(0).down);
  ReleaseLeft();  // a release with no press of the game's to end
  EXPECT_FALSE(input_->button(0).up);
  ClickAt(320, 180);
  EXPECT_TRUE(input_->button(0).down);
}

TEST_F(TimeControlsWindow, KeysPauseStepAndSlowTheGame) {
  Frames(10);
  input_->KeyDown(KeyCode::P);
  Frames(1);  // the frame that reads the key
  const uint64_t held = Steps();
  input_->KeyUp(KeyCode::P);
  Frames(20);
  EXPECT_TRUE(engine_->time().view.paused);
  EXPECT_EQ(Steps(), held);

  Tap(KeyCode::N);
  EXPECT_EQ(Steps(), held + 1);
  Tap(KeyCode::N);
  EXPECT_EQ(Steps(), held + 2);

  Tap(KeyCode::M);
  Tap(KeyCode::M);
  EXPECT_EQ(engine_->time().view.speed, 0.25f);
  Tap(KeyCode::P);
  EXPECT_FALSE(engine_->time().view.paused);
  const uint64_t resumed = Steps();
  Frames(240);  // one game second at a quarter speed
  EXPECT_NEAR(static_cast<double>(Steps() - resumed), 50, 1);
}

}  // namespace
}  // namespace rf::app
