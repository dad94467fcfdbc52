/*
 * Runs coroutines on a real engine and checks the exact frame in which each one resumes. Runner's
 * routines append marks made of a text and the current frame number, so one list shows both order
 * and timing. StartCoroutine runs a routine up to its first wait, and everything after that
 * happens inside RunFrame, which the tests drive with Frames. Each test gets a new Engine and
 * Runner from the fixture, so its frame count starts at 0.
 */
#include <gtest/gtest.h>

#include "engine/core/game_api.h"
#include "engine/core/routine_scheduler.h"
#include "engine/reflect/register.h"

using namespace rf;

namespace {

struct Runner : Behaviour {
  std::vector<std::string> marks;
  bool flag = false;
  void Mark(const std::string& m) { marks.push_back(m + "@" + std::to_string(Time::frameCount())); }

  Routine GameTime() {
    Mark("begin");
    co_await WaitForSeconds(0.5f);
    Mark("game");
  }
  Routine RealTime() {
    co_await WaitForSecondsRealtime(0.5f);
    Mark("real");
  }
  Routine Frames() {
    Mark("f0");
    co_await NextFrame{};
    Mark("f1");
    co_await NextFrame{};
    Mark("f2");
  }
  Routine Until() {
    // The condition reads the member through this, so a test can release the routine by setting
    // flag between frames.
    co_await WaitUntil([this] { return flag; });
    Mark("until");
  }
  Routine Child() {
    co_await NextFrame{};
    Mark("child");
  }
  Routine Parent() {
    co_await Child();
    Mark("parent");
  }
  Routine Fixed() {
    co_await WaitForFixedUpdate{};
    Mark("fixed");
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame{};
    Mark("eof");
  }
  Routine Forever() {
    // Never finishes by itself, so when it is no longer running something must have stopped it.
    for (;;) {
      co_await NextFrame{};
      Mark("tick");
    }
  }
};

}  // namespace

RF_COMPONENT(Runner, Behaviour) {}

namespace {

struct Routines : ::testing::Test {
  // Must stay above r, whose initializer uses it: members are initialized in the order of
  // declaration.
  Engine e;
  Runner& r = e.CreateObject("r").AddComponent<Runner>();
  // Advances the engine, unlike Runner::Frames, which is a routine. At the default step 30 frames
  // make 0.5 s.
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) e.RunFrame(dt);
  }
};

TEST_F(Routines, RunAtOnceToTheFirstWaitThenOnTheNextFrame) {
  r.StartCoroutine(r.Frames());
  EXPECT_EQ(r.marks, (std::vector<std::string>{"f0@0"}));
  Frames(3);
  EXPECT_EQ(r.marks, (std::vector<std::string>{"f0@0", "f1@1", "f2@2"}));
  EXPECT_EQ(e.routines().runningCount(), 0u);
}

TEST_F(Routines, GameTimeWaitsStopAtTimeScaleZeroRealTimeWaitsGoOn) {
  r.StartCoroutine(r.GameTime());
  r.StartCoroutine(r.RealTime());
  // Both waits are already running when time stops. The real one ends after 30 frames of 1/60 s,
  // at frame 30; the game one has gained nothing by frame 60 and needs 30 more, so it ends at
  // frame 90.
  Time::setTimeScale(0);
  Frames(60);
  EXPECT_EQ(r.marks, (std::vector<std::string>{"begin@0", "real@30"}));
  Time::setTimeScale(1);
  Frames(30);
  EXPECT_EQ(r.marks.back(), "game@90");
}

TEST_F(Routines, DeactivationStopsRoutinesDisablingDoesNot) {
  r.StartCoroutine(r.Forever());
  Frames(2);
  r.setEnabled(false);
  Frames(2);
  // Two ticks before disabling and two after it.
  EXPECT_EQ(r.marks.size(), 4u) << "a disabled behaviour's routines go on";
  r.gameObject().SetActive(false);
  Frames(2);
  EXPECT_EQ(r.marks.size(), 4u);
  EXPECT_EQ(e.routines().runningCount(), 0u);
  r.gameObject().SetActive(true);
  Frames(2);
  EXPECT_EQ(r.marks.size(), 4u) << "reactivation does not restart them";
  EXPECT_FALSE(r.StartCoroutine(Routine()));
}

TEST_F(Routines, StartOnInactiveObjectFailsAndStopCoroutineEndsOne) {
  r.gameObject().SetActive(false);
  EXPECT_FALSE(r.StartCoroutine(r.Forever()));
  r.gameObject().SetActive(true);
  Coroutine c = r.StartCoroutine(r.Forever());
  Frames(1);
  r.StopCoroutine(c);
  Frames(3);
  // The one tick comes from the frame before the stop.
  EXPECT_EQ(r.marks.size(), 1u);
}

TEST_F(Routines, ConditionsChildRoutinesFixedStepsAndEndOfFrame) {
  r.StartCoroutine(r.Until());
  r.StartCoroutine(r.Parent());
  r.StartCoroutine(r.EndOfFrame());
  Frames(1, 0.01);  // no fixed step yet
  r.StartCoroutine(r.Fixed());
  // The child ends in frame 1, but its parent resumes one frame later. Until is still waiting for
  // the flag.
  EXPECT_EQ(r.marks, (std::vector<std::string>{"child@1", "eof@1"}));
  r.flag = true;
  Frames(1, 0.01);  // the first fixed step happens here
  // The fixed step comes first in a frame; then routines in the order they started.
  EXPECT_EQ(r.marks,
            (std::vector<std::string>{"child@1", "eof@1", "fixed@2", "until@2", "parent@2"}));
}

TEST_F(Routines, DestroyingTheOwnerEndsItsRoutines) {
  r.StartCoroutine(r.Forever());
  Destroy(&r.gameObject());
  Frames(3);
  // The engine is asked rather than r, which refers to a component of the destroyed object.
  EXPECT_EQ(e.routines().runningCount(), 0u);
}

}  // namespace
