/*
 * Runs an Engine with chosen frame lengths and checks what the fixed-step loop and the calls
 * scheduled by name did. Two small behaviours record the results: one counts its fixed and
 * per-frame updates, the other notes the game time of each call it receives. Both are registered
 * before the tests use them, and the second lists its methods as operations so that Invoke can
 * find them by string. Time is read and set through static calls, with the engine created first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"

using namespace rf;

namespace {

struct StepCounter : Behaviour {
  int fixed = 0, updates = 0;
  float fixedDeltaSeen = 0;
  void FixedUpdate() override {
    ++fixed;
    // Read inside a fixed step, deltaTime is expected to be the step length, 0.02, and not the
    // length of the frame.
    fixedDeltaSeen = Time::deltaTime();
  }
  void Update() override { ++updates; }
};

struct Pinger : Behaviour {
  static inline int total = 0;  // outlives the pinger
  std::vector<double> pings;
  void Ping() {
    pings.push_back(Time::time());
    ++total;
  }
  void StopPinging() { CancelInvoke("Ping"); }
};

}  // namespace

RF_COMPONENT(StepCounter, Behaviour) {}
RF_COMPONENT(Pinger, Behaviour) {
  // The string must match the one given to Invoke, InvokeRepeating and CancelInvoke.
  t.op("Ping", &Pinger::Ping);
  t.op("StopPinging", &Pinger::StopPinging);
}

namespace {

struct FixedCase {
  int fps;
  float scale;
  int frames;
  // Game seconds times 50: 60 frames at 60 fps and scale 0.5 last 0.5 s, so 25 steps.
  int wantFixed;
};

class FixedSteps : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedSteps, MatchGameTime) {
  const FixedCase c = GetParam();
  Engine e;
  auto& s = e.CreateObject("s").AddComponent<StepCounter>();
  Time::setTimeScale(c.scale);
  for (int i = 0; i < c.frames; ++i) e.RunFrame(1.0 / c.fps);
  EXPECT_EQ(s.fixed, c.wantFixed);
  EXPECT_EQ(s.updates, c.frames);
  // At scale 0 no fixed step runs and the field keeps its initial 0, so there is nothing to
  // compare.
  if (s.fixed) {
    EXPECT_FLOAT_EQ(s.fixedDeltaSeen, 0.02f);
  }
}

// One second of frames: 50 fixed steps at 50 Hz whatever the frame rate.
INSTANTIATE_TEST_SUITE_P(Rates, FixedSteps,
                         ::testing::Values(FixedCase{30, 1, 30, 50}, FixedCase{60, 1, 60, 50},
                                           FixedCase{144, 1, 144, 50}, FixedCase{60, 0.5f, 60, 25},
                                           FixedCase{60, 0, 60, 0}, FixedCase{144, 0.5f, 144, 25},
                                           FixedCase{30, 0, 30, 0}),
                         [](const auto& info) {
                           // The scale is given as a percentage because a test name cannot hold a
                           // dot: 0.5 at 60 fps becomes 60fps_scale50.
                           return std::to_string(info.param.fps) + "fps_scale" +
                                  std::to_string(static_cast<int>(info.param.scale * 100));
                         });

TEST(FixedSteps, LongFrameIsClampedToAThirdOfASecond) {
  Engine e;
  auto& s = e.CreateObject("s").AddComponent<StepCounter>();
  e.RunFrame(2.0);
  EXPECT_EQ(s.fixed, 16);  // 0.3333 s / 0.02 s
  EXPECT_NEAR(e.time().time, 0.3333, 1e-6);
  // Only game time is clamped; real time counts the whole two seconds.
  EXPECT_NEAR(e.time().realtime, 2.0, 1e-9);
}

struct DelayedCalls : ::testing::Test {
  Engine e;
  // Must stay declared after the engine, since members are initialised in order and this one is
  // created by it.
  Pinger& p = e.CreateObject("p").AddComponent<Pinger>();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(1.0 / 60);
  }
};

TEST_F(DelayedCalls, RunOnceWhenDueAndCanBeCancelled) {
  p.Invoke("Ping", 0.5f);
  EXPECT_TRUE(p.IsInvoking("Ping"));
  // 29 frames reach 0.483 s, just short of the delay; the next one reaches 0.5 s.
  Frames(29);
  EXPECT_TRUE(p.pings.empty());
  Frames(1);
  ASSERT_EQ(p.pings.size(), 1u);
  EXPECT_NEAR(p.pings[0], 0.5, 1e-6);
  EXPECT_FALSE(p.IsInvoking("Ping"));
  p.Invoke("Ping", 0.1f);
  p.CancelInvoke("Ping");
  Frames(20);
  EXPECT_EQ(p.pings.size(), 1u);
}

TEST_F(DelayedCalls, StopAtTimeScaleZeroAndSurviveDeactivation) {
  p.Invoke("Ping", 0.2f);
  Time::setTimeScale(0);
  p.gameObject().SetActive(false);
  Frames(60);
  EXPECT_TRUE(p.pings.empty());
  EXPECT_TRUE(p.IsInvoking());
  Time::setTimeScale(1);
  // 13 frames are 0.217 s of game time; the 60 frames at scale 0 counted for nothing.
  Frames(13);
  EXPECT_EQ(p.pings.size(), 1u) << "a delayed call survives deactivation";
}

TEST_F(DelayedCalls, RepeatingAndDestroyedOwner) {
  // The total is static and shared by all tests in the process, so it starts from zero here.
  Pinger::total = 0;
  p.InvokeRepeating("Ping", 0.1f, 0.1f);
  Frames(31);  // 0.5167 s: due at 0.1 .. 0.5
  EXPECT_EQ(p.pings.size(), 5u);
  Destroy(&p.gameObject());
  Frames(60);
  // The pinger is gone by now, so its own list can no longer be read; only the static total can.
  EXPECT_EQ(Pinger::total, 5);
}

TEST_F(DelayedCalls, SameDueTimeRunsInRequestOrderAndCancelInBatchWins) {
  p.InvokeRepeating("Ping", 0.1f, 0.1f);
  // Both calls fall due at 0.1 s. Ping was requested first and runs once, then StopPinging cancels
  // its repeats.
  p.Invoke("StopPinging", 0.1f);
  Frames(30);
  EXPECT_EQ(p.pings.size(), 1u);
}

TEST_F(DelayedCalls, UnknownOperationIsAnErrorNotACrash) {
  // With no delay the call is due by the next frame, where the unknown name is dropped and does
  // not stay pending.
  p.Invoke("NoSuchOp", 0);
  Frames(1);
  EXPECT_FALSE(p.IsInvoking());
}

}  // namespace
