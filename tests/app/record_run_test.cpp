// --record on the game's own content: a level the bot plays, recorded and
// played back with --scenario, ends in the same trace and the same poses.
#include <gtest/gtest.h>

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

// Each in a fresh data folder, so both start from the same stored state.
TEST(RagflingRecord, ABotPlayedLevelReplaysToTheSameTraceAndPoses) {
  TempDir dir;
  ProcessResult played =
      RunGame(dir / "played",
              {"--headless", "--autoplay", "--levels", "1", "--seed", "5", "--trace",
               dir / "played.jsonl", "--record", dir / "level.json"});
  ASSERT_EQ(played.exitCode, 0) << played.output;
  ASSERT_NE(played.output.find("level001: won"), std::string::npos) << played.output;
  std::string hash = PoseHashLine(played.output);
  ASSERT_FALSE(hash.empty()) << played.output;
  EXPECT_EQ(hash.find(" (0 bodies)"), std::string::npos) << hash;

  ProcessResult replayed = RunGame(
      dir / "replayed", {"--scenario", dir / "level.json", "--trace", dir / "replayed.jsonl"});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_EQ(PoseHashLine(replayed.output), hash) << replayed.output;
  auto original = ReadTrace(dir / "played.jsonl");
  auto again = ReadTrace(dir / "replayed.jsonl");
  ASSERT_FALSE(original.empty());
  ASSERT_EQ(again.size(), original.size());
  for (size_t i = 0; i < original.size(); ++i) ASSERT_EQ(again[i], original[i]) << "line " << i;
}

// A recording that cannot be written fails the run and says where.
TEST(RagflingRecord, AnUnwritableRecordingFailsTheRun) {
  TempDir dir;
  ProcessResult r = RunGame(dir / "data", {"--headless", "--frames", "10", "--record",
                                           dir / "no-such-folder" / "level.json"});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("--record: cannot write " + (dir / "no-such-folder" / "level.json")),
            std::string::npos)
      << r.output;
}

}  // namespace
