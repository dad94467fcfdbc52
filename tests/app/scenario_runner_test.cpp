/*
 * Runs short scenarios against an engine with a fake host and checks what they leave behind: the
 * engine's frame count, the records in its trace file, the host's list of events, or the error
 * text. The fixture's Run parses a step list, builds a runner and hands it a callback that
 * advances the engine one frame at a time. The runner finds log lines through a watch on the same
 * trace file the engine writes, so the trace has to be open before the watch is made.
 */
#include "app/scenario_runner.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/fake_host.h"
#include "tests/app/probe.h"
#include "tests/app/test_files.h"

using namespace rf;
using namespace rf::app;
using namespace rf::testing;
using nlohmann::json;

namespace {

// Each Run builds a new runner, but the engine, host and log watch last for the whole test. Frame
// counts and used-up log lines therefore carry over from one Run to the next.
class ScenarioRunnerTest : public ::testing::Test {
 protected:
  ScenarioRunnerTest() : host(engine) {
    EXPECT_TRUE(engine.trace().Open(tracePath()));
    logs = std::make_unique<TraceFileLogWatch>(tracePath());
    // The scene is small on purpose of the paths used below: A carries the Probe, its child A/b
    // has none, and "button" is there to be clicked.
    GameObject& a = engine.CreateObject("A");
    probe = &a.AddComponent<Probe>();
    engine.CreateObject("b", &a.transform());
    engine.CreateObject("button");
  }
  // gravityScale belongs to the class and not to an object, so a value set by one test would
  // otherwise still be there in the next.
  ~ScenarioRunnerTest() override { Probe::gravityScale = 1; }

  std::string tracePath() const { return dir / "trace.jsonl"; }

  Status Run(const std::string& steps) {
    auto sc = ParseScenario(json::parse("{\"steps\": " + steps + "}"), "t.json");
    EXPECT_TRUE(sc) << sc.error();
    // A parse error marks the test as failed and is also returned, so sc is not read and a test
    // that expects a failing step still reports the real cause.
    if (!sc) return Error{sc.error()};
    // The callback's 1/60 s and the rate of 60 must agree: the runner turns seconds into frames
    // with the rate, while the engine's clock moves by the callback's step.
    ScenarioRunner runner(
        engine, host, *logs, [&] { engine.RunFrame(1.0 / 60); }, 60);
    return runner.Run(sc->steps);
  }
  uint64_t frames() const { return engine.time().frameCount; }
  std::vector<json> trace(const std::string& kind) const {
    return OfKind(ReadTrace(tracePath()), kind);
  }

  // Members are destroyed in reverse order, so the folder, declared first, outlives the engine and
  // the watch that use the trace file in it. The host is built from the engine and so has to come
  // after it.
  TempDir dir;
  Engine engine;
  FakeHost host;
  std::unique_ptr<TraceFileLogWatch> logs;
  Probe* probe = nullptr;
};

TEST_F(ScenarioRunnerTest, TimeStepsRunWholeFixedFrames) {
  // At 60 fps the waits give 30 frames for 0.5 s, one for 0.01 s (0.6 of a frame, rounded up) and
  // none for 0; with the 7 counted frames that makes 38.
  ASSERT_TRUE(Run(R"([{"wait": 0.5}, {"frames": 7}, {"wait": 0.01}, {"wait": 0}])"));
  EXPECT_EQ(frames(), 30u + 7u + 1u);
  EXPECT_NEAR(engine.time().time, 38.0 / 60, 1e-9);
  EXPECT_NEAR(engine.time().realtime, 38.0 / 60, 1e-9) << "real time follows the frame time";
}

TEST_F(ScenarioRunnerTest, FramesForRoundsPartialFramesUp) {
  EXPECT_EQ(FramesFor(0, 60), 0u);
  EXPECT_EQ(FramesFor(0.5, 60), 30u);
  // A span of exactly one frame must stay at one; rounding up may add a frame only for a real
  // remainder, as in the 0.0001 s case below.
  EXPECT_EQ(FramesFor(1.0 / 60, 60), 1u);
  EXPECT_EQ(FramesFor(0.0001, 60), 1u);
  EXPECT_EQ(FramesFor(0.1, 30), 3u);
  EXPECT_EQ(FramesFor(60, 144), 8640u);
  EXPECT_EQ(FramesFor(1e300, 60), UINT64_MAX) << "saturates instead of overflowing";
  // Negative and not-a-number spans give no frames, so neither can turn into a huge unsigned
  // count.
  EXPECT_EQ(FramesFor(-1, 60), 0u);
  EXPECT_EQ(FramesFor(std::nan(""), 60), 0u);
}

TEST_F(ScenarioRunnerTest, AFrameCapStopsTheStepItIsIn) {
  auto sc = ParseScenario(json::parse(R"({"steps": [{"frames": 4}, {"wait": 60},
      {"until": {"log": "never"}}]})"),
                          "t.json");
  ASSERT_TRUE(sc) << sc.error();
  ScenarioRunner runner(
      engine, host, *logs, [&] { engine.RunFrame(1.0 / 60); }, 60);
  // The cap covers the whole run and not one step: 4 frames go to step 0 and the remaining 6 to
  // the wait, which would need 3600, so step 1 is the one named.
  runner.SetFrameCap(10, "--frames 10");
  Status s = runner.Run(sc->steps);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), "step 1 (wait): stopped at the cap (--frames 10)");
  EXPECT_EQ(frames(), 10u);

  // An until step stops at the cap too, not at its own timeout.
  ScenarioRunner waiting(
      engine, host, *logs, [&] { engine.RunFrame(1.0 / 60); }, 60);
  waiting.SetFrameCap(5, "--seconds 0.1");
  // The until step is passed alone and so becomes step 0. This runner counts its own 5 frames from
  // zero, which puts the engine's total at 15.
  Status u = waiting.Run({sc->steps[2]});
  EXPECT_EQ(u.error(), "step 0 (until): stopped at the cap (--seconds 0.1)");
  EXPECT_EQ(frames(), 15u);
}

TEST_F(ScenarioRunnerTest, CallSetAndDumpReachFieldsAndOperationsByName) {
  // The first call names no component, yet its trace record says Probe. An object reference is
  // written as {"ref": "A/b"} and dumped as the plain path. JSON has no infinity, so "-inf" goes
  // in and comes out as text.
  ASSERT_TRUE(Run(R"([
    {"call": {"obj": "A", "op": "Bump"}},
    {"call": {"obj": "type:Probe", "comp": "Probe", "op": "Add", "arg": 3}},
    {"set": {"obj": "A", "comp": "Probe", "field": "label", "value": "hi"}},
    {"set": {"obj": "name:A", "comp": "Probe", "field": "buddy", "value": {"ref": "A/b"}}},
    {"set": {"obj": "A/b", "field": "position", "value": [1, 2, 3]}},
    {"set": {"class": "Probe", "field": "gravityScale", "value": "-inf"}},
    {"dump": {"obj": "A", "comp": "Probe", "fields": ["count", "label", "buddy", "offset"]}},
    {"dump": {"obj": "A/b", "fields": ["name", "position", "activeSelf", "localScale"]}},
    {"dump": {"class": "Probe", "fields": ["gravityScale"]}}
  ])"));
  // Bump followed by Add with 3 leaves the count at 4, so both calls reached the same component.
  EXPECT_EQ(probe->count, 4);
  auto calls = trace("call");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0]["obj"], "A");
  EXPECT_EQ(calls[0]["comp"], "Probe");
  EXPECT_EQ(calls[0]["op"], "Bump");
  EXPECT_EQ(calls[1]["op"], "Add");
  auto dumps = trace("dump");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(dumps[0]["obj"], "A");
  EXPECT_EQ(dumps[0]["comp"], "Probe");
  EXPECT_EQ(dumps[0]["fields"],
            json::parse(R"({"count": 4, "label": "hi", "buddy": "A/b", "offset": [0, 0, 0]})"));
  EXPECT_EQ(dumps[1]["obj"], "A/b");
  EXPECT_EQ(dumps[1]["fields"], json::parse(R"({"name": "b", "position": [1, 2, 3],
                                                "activeSelf": true, "localScale": [1, 1, 1]})"));
  EXPECT_EQ(dumps[2]["class"], "Probe");
  EXPECT_EQ(dumps[2]["fields"]["gravityScale"], "-inf");
  EXPECT_EQ(frames(), 0u) << "calls, sets and dumps take no frame";
}

TEST_F(ScenarioRunnerTest, AFailingStepNamesItsIndexAndWhy) {
  struct Case {
    const char* steps;
    const char* message;
  };
  const Case cases[] = {
      {R"([{"frames": 1}, {"call": {"obj": "Nope", "op": "Bump"}}, {"frames": 5}])",
       "step 1 (call): no object 'Nope' in the loaded scenes"},
      {R"([{"call": {"obj": "A", "op": "Missing"}}])",
       "step 0 (call): no operation 'Missing' on Probe"},
      {R"([{"call": {"obj": "A/b", "op": "Bump"}}])", "object 'A/b' has no behaviour to call"},
      {R"([{"call": {"obj": "A", "comp": "Wheel", "op": "Bump"}}])", "no component type 'Wheel'"},
      {R"([{"call": {"obj": "A", "comp": "Transform", "op": "Bump"}}])",
       "no operation 'Bump' on Transform"},
      {R"([{"call": {"obj": "A/b", "comp": "Probe", "op": "Bump"}}])",
       "object 'A/b' has no Probe component"},
      {R"([{"call": {"obj": "A", "op": "Add"}}])", "Probe.Add needs an argument"},
      {R"([{"call": {"obj": "A", "op": "Add", "arg": "two"}}])",
       "Probe.Add: expected a whole number"},
      {R"([{"call": {"obj": "type:Wheel", "op": "Bump"}}])", "no component type 'Wheel'"},
      {R"([{"call": {"obj": "name:Z", "op": "Bump"}}])",
       "no object named 'Z' in the loaded scenes"},
      {R"([{"set": {"obj": "A", "field": "colour", "value": 1}}])",
       "objects have no field 'colour'"},
      {R"([{"set": {"obj": "A", "comp": "Probe", "field": "count", "value": "x"}}])",
       "step 0 (set): Probe.count: expected a whole number, got a text"},
      {R"([{"set": {"obj": "A", "comp": "Probe", "field": "buddy", "value": {"ref": "Q"}}}])",
       "no object 'Q' in the loaded scenes"},
      {R"([{"set": {"class": "Probe", "field": "g", "value": 1}}])",
       "no class-level field 'g' on Probe"},
      {R"([{"dump": {"obj": "A", "comp": "Probe", "fields": ["count", "nope"]}}])",
       "step 0 (dump): no field 'nope' on Probe"},
      {R"([{"dump": {"class": "Nope", "fields": ["x"]}}])", "no type 'Nope'"},
      {R"([{"click": "A"}])", "step 0 (click): 'A' is not a HUD element"},
      {R"([{"press": {"obj": "Gone"}}])", "step 0 (press): no object 'Gone'"},
      {R"([{"drag": {"from": [0, 0], "to": {"obj": "Gone"}, "seconds": 1}}])",
       "step 0 (drag): to: no object 'Gone'"},
      {R"([{"until": {"log": "never", "timeout": 0.1}}])",
       "step 0 (until): no log line \"never\" within 0.1 s"},
  };
  for (const Case& c : cases) {
    // All rows share one engine, and some of them run frames, so the count is compared with its
    // value before the row.
    uint64_t before = frames();
    Status s = Run(c.steps);
    ASSERT_FALSE(s) << c.steps;
    EXPECT_NE(s.error().find(c.message), std::string::npos)
        << c.steps << "\n  gave: " << s.error() << "\n  want: " << c.message;
    // Only the first row contains this text. Its step 0 runs one frame and its call fails, so the
    // five frames after it must not be added.
    if (std::string(c.steps).find("\"frames\": 5") != std::string::npos) {
      EXPECT_EQ(frames(), before + 1) << "steps after a failure do not run";
    }
  }
}

TEST_F(ScenarioRunnerTest, UntilReadsTheLogInOrderAndWaitsForLaterLines) {
  // With a timeout of 0 the until cannot wait, so it passes only by finding the line already
  // written; the count stays at the 2 frames of the step before.
  ASSERT_TRUE(Run(R"([
    {"call": {"obj": "A", "op": "Say", "arg": "hello"}}, {"frames": 2},
    {"until": {"log": "hello", "timeout": 0}}
  ])"))
      << "a line written before the step counts";
  EXPECT_EQ(frames(), 2u);
  // The earlier "hello" has been used up and the watch remembers that across runs, so this until
  // finds nothing and times out.
  Status again = Run(R"([{"until": {"log": "hello", "timeout": 0.05}}])");
  EXPECT_FALSE(again) << "each line satisfies one until";

  uint64_t start = frames();
  ASSERT_TRUE(Run(R"([{"call": {"obj": "A", "op": "SayLater"}},
                      {"until": {"log": "shout from A", "timeout": 1}}])"));
  // This local list of trace records hides the fixture's log watch of the same name for the rest
  // of the test.
  auto logs = trace("log");
  ASSERT_FALSE(logs.empty());
  EXPECT_EQ(logs.back()["msg"], "shout from A");
  EXPECT_EQ(logs.back()["f"].get<uint64_t>(), frames())
      << "the until ends in the frame of the line";
  // The line arrives about half a second after the call, 30 frames at 60 fps, with one frame of
  // leeway.
  EXPECT_GE(frames() - start, 30u);
  EXPECT_LE(frames() - start, 31u);
}

TEST_F(ScenarioRunnerTest, PointerStepsTakeOneFrameEachAndDragsMoveEveryFrame) {
  ASSERT_TRUE(Run(R"([
    {"press": [10, 20]}, {"move": {"world": [1, 2, 5]}}, {"release": true},
    {"drag": {"from": [0, 0], "to": {"obj": "A/b"}, "seconds": 0.05}},
    {"click": "button"}, {"screenshot": "x.png"}
  ])"));
  // The number after @ is the frame of the event. The drag presses in frame 3, moves in frames 4
  // to 6 (0.05 s is 3 frames) and releases in frame 7; the click takes one frame to press and one
  // to release.
  EXPECT_EQ(host.events, (std::vector<std::string>{
                             "press 10 20 @0", "move 100 200 @1", "release @2", "press 0 0 @3",
                             "move 0 0 @4", "move 0 0 @5", "move 0 0 @6", "release @7",
                             "press 100 50 @8", "release @9", "screenshot x.png @10"}));
}

TEST_F(ScenarioRunnerTest, DragsInterpolateFromStartToEnd) {
  // The fake host maps this position to pixel (60, 30), so three frames move the pointer by (20,
  // 10) each.
  engine.FindPath("A/b")->transform().setPosition({0.6f, 0.3f, 0});
  ASSERT_TRUE(Run(R"([{"drag": {"from": [0, 0], "to": {"obj": "A/b"}, "seconds": 0.05}}])"));
  // The press already stands at the start, so the first move is a third of the way along, and the
  // last one reaches the end before the release.
  EXPECT_EQ(host.events, (std::vector<std::string>{"press 0 0 @0", "move 20 10 @1", "move 40 20 @2",
                                                   "move 60 30 @3", "release @4"}));
}

TEST_F(ScenarioRunnerTest, PauseReachesBehaviours) {
  ASSERT_TRUE(Run(R"([{"pause": true}, {"frames": 1}, {"pause": false}])"));
  auto logs = trace("log");
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0]["msg"], "paused");
  EXPECT_EQ(logs[1]["msg"], "resumed");
  // The pause steps take no frame themselves, so the resume is logged at frame 1, after the single
  // frame between them.
  EXPECT_EQ(logs[1]["f"], 1);
}

TEST_F(ScenarioRunnerTest, StepsAfterTheGameQuitFail) {
  Status s = Run(R"([{"call": {"obj": "A", "op": "Quit"}}, {"frames": 1}])");
  ASSERT_FALSE(s);
  // The call that quits succeeds as step 0; the next step is refused before it can run a frame,
  // which keeps the count at 0.
  EXPECT_EQ(s.error(), "step 1 (frames): the game has quit");
  EXPECT_EQ(frames(), 0u);
}

}  // namespace
