// --record on the game's own content: a level the bot plays, recorded and
// played back with --scenario, ends in the same trace and the same poses.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "tests/app/run_process.h"
#include "tests/app/test_files.h"

using namespace rf::testing;

namespace {

ProcessResult RunGame(const std::string& data, std::vector<std::string> args) {
  args.insert(args.end(), {"--content", RF_GAME_CONTENT_DIR, "--data-dir", data, "--pose-hash"});
  return RunProcess(RF_RAGFLING, args, "SDL_AUDIODRIVER=dummy");
}

std::string PoseHashLine(const std::string& output) {
  std::smatch m;
  if (!std::regex_search(output, m, std::regex("pose hash: [0-9a-f]{16} \\((\\d+) bodies\\)")))
    return "";
  return m.str(0);
}

// Each run in a fresh data folder, so both start from the same stored state.
// Cut short just after the break, the ragdoll's pieces are still flying.
TEST(RagflingRecord, ABotPlayedLevelReplaysToTheSameTraceAndPoses) {
  struct Case {
    const char* name;
    std::vector<std::string> limit;
    int botExit;         // the bot's run stops short of its level when cut
    const char* hashOf;  // how many bodies the hash covers
  };
  const Case cases[] = {
      {"to the end", {}, 0, "(2 bodies)"},
      {"just after the break", {"--frames", "480"}, 1, "(17 bodies)"},  // the ragdoll's pieces
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<std::string> args = {
        "--headless", "--autoplay", "--levels",           "1",        "--seed",
        "5",          "--trace",    dir / "played.jsonl", "--record", dir / "level.json"};
    args.insert(args.end(), c.limit.begin(), c.limit.end());
    ProcessResult played = RunGame(dir / "played", args);
    ASSERT_EQ(played.exitCode, c.botExit) << played.output;
    ASSERT_NE(played.output.find("level001: won"), std::string::npos) << played.output;
    std::string hash = PoseHashLine(played.output);
    ASSERT_FALSE(hash.empty()) << played.output;
    EXPECT_NE(hash.find(c.hashOf), std::string::npos) << hash;

    ProcessResult replayed = RunGame(
        dir / "replayed", {"--scenario", dir / "level.json", "--trace", dir / "replayed.jsonl"});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(PoseHashLine(replayed.output), hash) << replayed.output;
    auto original = TraceWithoutClock(dir / "played.jsonl");
    auto again = TraceWithoutClock(dir / "replayed.jsonl");
    ASSERT_FALSE(original.empty());
    ASSERT_EQ(again.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) ASSERT_EQ(again[i], original[i]) << "line " << i;
  }
}

// The settings window's button writes the session so far into the data
// folder and its label says where; the replay plays back.
TEST(RagflingRecord, TheSettingsWindowSavesAReplayAndSaysWhere) {
  TempDir dir;
  const std::string kWindow = "GameManager/HUD/settingsWindow";
  nlohmann::json scenario = {
      {"steps",
       {{{"wait", 4}},
        {{"click", "GameManager/HUD/settingBtn"}},
        {{"click", kWindow + "/replayBtn"}},
        {{"dump",
          {{"obj", kWindow + "/replayBtn/Label"}, {"comp", "Text"}, {"fields", {"text"}}}}}}}};
  std::ofstream(dir / "save.json") << scenario.dump();
  std::string data = (dir / "data").string();
  ProcessResult r = RunGame(data, {"--scenario", dir / "save.json", "--trace", dir / "t.jsonl"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::string file = data + "/replays/replay-level001-1.json";
  auto dumps = OfKind(ReadTrace(dir / "t.jsonl"), "dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["fields"]["text"], "Replay saved to " + file);

  ProcessResult replayed = RunGame(dir / "replayed", {"--scenario", file});
  EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
}

// A recording that cannot be written fails the run and says where.
TEST(RagflingRecord, AnUnwritableRecordingFailsTheRun) {
  TempDir dir;
  std::string file = (dir / "no-such-folder" / "level.json").string();
  ProcessResult r = RunGame(dir / "data", {"--headless", "--frames", "10", "--record", file});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("--record: cannot write " + file), std::string::npos) << r.output;
}

}  // namespace
