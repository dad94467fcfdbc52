/*
 * Drives an engine by hand with a recorder beside it, then compares the recorded document with the
 * expected steps. The document is also saved and loaded through the scenario reader, so a
 * recording has to be valid scenario input as well.
 */
#include "app/session_recorder.h"

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "tests/app/test_files.h"

using namespace rf;
using namespace rf::app;
using namespace rf::testing;
using nlohmann::json;

namespace {

// What each frame changed becomes one input step, unchanged frames of the
// usual length join into one, and a pause comes before the frame it reached.
TEST(SessionRecorder, WritesEachFramesChangesAndJoinsIdleFrames) {
  Engine engine;
  auto& input = engine.AddSystem<InputSystem>();
  Scenario start;
  start.seed = 3;
  start.prefs["CurrentLevel"] = int32_t{4};
  SessionRecorder recorder(engine, start, 60);
  // The recorder looks at each frame after the engine has run it, and gets the same dt.
  auto frame = [&](double dt) {
    engine.RunFrame(dt);
    recorder.AfterFrame(dt);
  };
  frame(1.0 / 60);
  input.Press({10, 20});
  input.KeyDown(KeyCode::P);
  frame(1.0 / 60);
  // The button and the key stay held here, but nothing changes, so these two frames join as
  // {"frames": 2}.
  frame(1.0 / 60);
  frame(1.0 / 60);
  input.Move({30, 40});
  input.Release();
  input.KeyUp(KeyCode::P);
  // 0.02 s differs from the usual 1/60 s, so this step carries its own dt.
  frame(0.02);
  engine.SetPaused(true);
  frame(1.0 / 60);

  json doc = recorder.Document();
  EXPECT_EQ(doc["seed"], 3);
  EXPECT_EQ(doc["fps"], 60);
  EXPECT_EQ(doc["prefs"], json({{"CurrentLevel", 4}}));
  json want = json::parse(R"([
      {"frames": 1},
      {"input": {"pointer": [10, 20], "down": [0], "keys_down": ["P"]}},
      {"frames": 2},
      {"input": {"pointer": [30, 40], "up": [0], "keys_up": ["P"], "dt": 0.02}},
      {"pause": true},
      {"frames": 1}])");
  EXPECT_EQ(doc["steps"], want) << doc["steps"].dump();

  TempDir dir;
  ASSERT_TRUE(recorder.Save(dir / "rec.json"));
  auto read = LoadScenarioFile(dir / "rec.json");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->seed, 3u);
  EXPECT_EQ(read->steps.size(), want.size());
}

}  // namespace
