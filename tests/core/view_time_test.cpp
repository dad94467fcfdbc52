#include <gtest/gtest.h>

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"

using namespace rf;

namespace {

struct ViewStepCounter : Behaviour {
  int fixed = 0, updates = 0;
  float lastDelta = -1;
  void FixedUpdate() override { ++fixed; }
  void Update() override {
    ++updates;
    lastDelta = Time::deltaTime();
  }
};

}  // namespace

RF_COMPONENT(ViewStepCounter, Behaviour) {}

namespace {

TEST(ViewTime, SpeedCyclesThroughTheSlowMotionSteps) {
  ViewTime v;
  std::vector<float> seen;
  for (int i = 0; i < 5; ++i) {
    v.NextSpeed();
    seen.push_back(v.speed);
  }
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.25f, 0.125f, 1, 0.5f}));
  v.speed = 0.3f;  // not one of the steps: back to full speed
  v.NextSpeed();
  EXPECT_EQ(v.speed, 1);
}

TEST(ViewTime, StepIsOnlyTakenWhilePaused) {
  ViewTime v;
  v.RequestStep();
  EXPECT_FALSE(v.stepPending);
  v.TogglePause();
  v.RequestStep();
  EXPECT_TRUE(v.stepPending);
  v.TogglePause();  // resuming drops a step not yet taken
  EXPECT_FALSE(v.stepPending);
  EXPECT_TRUE(v.normal());
}

class SlowMotion : public ::testing::TestWithParam<float> {};

struct AfterFrames {
  int fixed = 0;
  double time = 0, unscaledTime = 0;
  float lastDelta = 0;
};

AfterFrames RunAtSpeed(float speed, int frames) {
  Engine e;
  auto& s = e.CreateObject("s").AddComponent<ViewStepCounter>();
  e.time().view.speed = speed;
  for (int i = 0; i < frames; ++i) e.RunFrame(1.0 / 60);
  return {s.fixed, e.time().time, e.time().unscaledTime, s.lastDelta};
}

// The game time and the fixed steps of n frames at full speed come after n / speed frames.
TEST_P(SlowMotion, StretchesGameTimeAndFixedStepsTogether) {
  const float speed = GetParam();
  const int frames = static_cast<int>(60 / speed);
  const AfterFrames full = RunAtSpeed(1, 60);
  const AfterFrames slow = RunAtSpeed(speed, frames);
  EXPECT_EQ(full.fixed, 50);
  EXPECT_EQ(slow.fixed, full.fixed);
  EXPECT_NEAR(slow.time, full.time, 1e-9);
  EXPECT_FLOAT_EQ(slow.lastDelta, speed / 60);
  // Real time is not slowed: menus and notices keep their pace.
  EXPECT_NEAR(slow.unscaledTime, frames / 60.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SlowMotion, ::testing::Values(1.0f, 0.5f, 0.25f, 0.125f),
                         [](const auto& info) {
                           return "over" + std::to_string(static_cast<int>(1 / info.param));
                         });

TEST(ViewTime, SlowMotionStacksOnTheGamesOwnTimeScale) {
  Engine e;
  auto& s = e.CreateObject("s").AddComponent<ViewStepCounter>();
  Time::setTimeScale(0.5f);
  e.time().view.speed = 0.5f;
  for (int i = 0; i < 60; ++i) e.RunFrame(1.0 / 60);
  EXPECT_EQ(s.fixed, 12);              // a quarter second of game time at 50 Hz
  EXPECT_EQ(Time::timeScale(), 0.5f);  // the game reads back what it set
}

TEST(ViewTime, PauseStopsAtOnceAndEachStepIsOneFixedStep) {
  Engine e;
  auto& s = e.CreateObject("s").AddComponent<ViewStepCounter>();
  for (int i = 0; i < 7; ++i) e.RunFrame(1.0 / 60);  // mid-way between two fixed steps
  const int fixedBefore = s.fixed;
  const double timeBefore = e.time().time;
  e.time().view.TogglePause();
  for (int i = 0; i < 30; ++i) e.RunFrame(1.0 / 60);
  EXPECT_EQ(s.fixed, fixedBefore);
  EXPECT_EQ(e.time().time, timeBefore);
  EXPECT_EQ(s.lastDelta, 0);
  EXPECT_EQ(s.updates, 37);  // frames still run, so the screen and its buttons stay live

  for (int n = 1; n <= 5; ++n) {
    e.time().view.RequestStep();
    e.RunFrame(1.0 / 60);
    EXPECT_EQ(s.fixed, fixedBefore + n);
    EXPECT_NEAR(e.time().time, e.time().fixedTime, 1e-9);  // the frame ends on the step
    e.RunFrame(1.0 / 60);  // a frame with no step asked for stays put
    EXPECT_EQ(s.fixed, fixedBefore + n);
  }
  // A long frame steps once too, and resuming goes on from the step.
  e.time().view.RequestStep();
  e.RunFrame(2.0);
  EXPECT_EQ(s.fixed, fixedBefore + 6);
  e.time().view.TogglePause();
  for (int i = 0; i < 3; ++i) e.RunFrame(0.02);
  EXPECT_EQ(s.fixed, fixedBefore + 9);
}

TEST(ViewTime, StepDoesNotOverrideTheGamesOwnStop) {
  Engine e;
  auto& s = e.CreateObject("s").AddComponent<ViewStepCounter>();
  Time::setTimeScale(0);
  e.time().view.TogglePause();
  e.time().view.RequestStep();
  e.RunFrame(1.0 / 60);
  EXPECT_EQ(s.fixed, 0);
  EXPECT_FALSE(e.time().view.stepPending);  // used up, not kept for later
}

}  // namespace
