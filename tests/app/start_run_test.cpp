// The executable on the game's own content: where a run starts (--level),
// the autoplay bot's runs, and what reaches the console and the log file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/app/run_process.h"
#include "tests/app/test_files.h"
#include "tests/app/trace_expect.h"

using namespace rf;
using namespace rf::testing;
namespace fs = std::filesystem;

namespace {

const std::string kGameContent = RF_GAME_CONTENT_DIR;
const std::string kPlainContent = std::string(RF_SCENARIOS_DIR) + "/plain/content";
const std::string kNoDriverLeakCheck = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0";

// ragfling on `content` with the data folder `data`; the trace (if any) in `trace`.
ProcessResult Ragfling(const std::string& content, const std::string& data,
                       std::vector<std::string> args, const std::string& prefix = "") {
  args.insert(args.end(), {"--content", content, "--data-dir", data});
  return RunProcess(RF_RAGFLING, args, prefix + " SDL_AUDIODRIVER=dummy");
}

std::vector<std::string> SceneNames(const std::string& trace, const char* op) {
  std::vector<std::string> out;
  for (auto& l : OfKind(ReadTrace(trace), "scene"))
    if (l["op"] == op) out.push_back(l["name"]);
  return out;
}

bool StoresKey(const std::string& trace, const std::string& key) {
  for (auto& l : OfKind(ReadTrace(trace), "pref"))
    if (l["key"] == key) return true;
  return false;
}

size_t Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// --level goes through the start-up scene, headless and in a window alike, and
// stores nothing: the next plain start resumes from the stored level.
TEST(RagflingStartLevel, GoesThroughTheStartUpSceneAndLeavesTheStoredLevel) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string prefix;
  };
  const std::vector<Case> cases = {
      {"headless", {"--headless", "--frames", "180"}, ""},
      {"window", {"--frames", "180"}, "SDL_VIDEODRIVER=offscreen " + kNoDriverLeakCheck},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--level", "level003", "--trace", dir / "level.jsonl"});
    ProcessResult r = Ragfling(kGameContent, dir / "data", args, c.prefix);
    ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.output;
    EXPECT_EQ(SceneNames(dir / "level.jsonl", "active"),
              (std::vector<std::string>{"boot", "level003"}))
        << c.name;
    EXPECT_FALSE(StoresKey(dir / "level.jsonl", "CurrentLevel")) << c.name;

    ProcessResult plain =
        Ragfling(kGameContent, dir / "data",
                 {"--headless", "--frames", "180", "--trace", dir / "plain.jsonl"});
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(SceneNames(dir / "plain.jsonl", "active"),
              (std::vector<std::string>{"boot", "level001"}))
        << c.name;
  }
}

TEST(RagflingStartLevel, OpensASceneOutsideTheBuildList) {
  TempDir dir;
  ProcessResult r = Ragfling(
      kGameContent, dir / "data",
      {"--headless", "--frames", "120", "--level", "sandbox", "--trace", dir / "trace.jsonl"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Status s = CheckTrace(ReadTrace(dir / "trace.jsonl"),
                        {{{"k", "scene"}, {"op", "active"}, {"name", "boot"}},
                         {{"k", "scene"}, {"op", "active"}, {"name", "sandbox"}, {"index", -1}}});
  EXPECT_TRUE(s) << s.error();
}

// --levels counts from the start level; the win road carries on from it, and
// the game stores where it got to.
TEST(RagflingAutoplay, CountsLevelsFromTheStartLevel) {
  TempDir dir;
  ProcessResult r = Ragfling(kGameContent, dir / "data",
                             {"--headless", "--autoplay", "--level", "level010", "--levels", "3"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("level010: won in"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("level011: won in"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("level012: won in"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("autoplay: 3 of 3 levels won"), std::string::npos) << r.output;
  EXPECT_EQ(Lines(r.output), 4u) << "the result lines and nothing else:\n" << r.output;

  ProcessResult next = Ragfling(kGameContent, dir / "data",
                                {"--headless", "--frames", "180", "--trace", dir / "next.jsonl"});
  ASSERT_EQ(next.exitCode, 0) << next.output;
  EXPECT_EQ(SceneNames(dir / "next.jsonl", "active"),
            (std::vector<std::string>{"boot", "level013"}));
}

// --frames ends the run after level001's break, before level002 starts: the
// won level is counted in the summary.
TEST(RagflingAutoplay, ARunCutAfterABreakCountsThatWin) {
  TempDir dir;
  ProcessResult r = Ragfling(kGameContent, dir / "data",
                             {"--headless", "--autoplay", "--levels", "3", "--frames", "330"});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("level001: won in"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("level002:"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("autoplay: 1 of 1 levels won"), std::string::npos) << r.output;
}

// The game's content with level002 replaced by a file that does not parse.
class BrokenLevelContent {
 public:
  BrokenLevelContent() {
    fs::create_directories(dir_.path / "content/scenes");
    for (auto& entry : fs::directory_iterator(kGameContent))
      if (entry.path().filename() != "scenes")
        fs::create_directory_symlink(entry.path(), dir_.path / "content" / entry.path().filename());
    for (auto& entry : fs::directory_iterator(kGameContent + "/scenes"))
      if (entry.path().filename() != "level002.json")
        fs::create_symlink(entry.path(), dir_.path / "content/scenes" / entry.path().filename());
    std::ofstream(dir_ / "content/scenes/level002.json") << "{\"objects\": [";
  }
  std::string content() const { return dir_ / "content"; }
  std::string data() const { return dir_ / "data"; }

 private:
  TempDir dir_;
};

TEST(RagflingAutoplay, ALevelThatNeverStartsIsSkippedAndTheRunFails) {
  BrokenLevelContent game;
  ProcessResult r =
      Ragfling(game.content(), game.data(), {"--headless", "--autoplay", "--levels", "3"});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("level001: won in"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("level002: did not start within 10 s, skipped"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("level003: won in"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("autoplay: 2 of 3 levels won"), std::string::npos) << r.output;
}

// The first level asked for fails while the start-up scene still shows: the
// line names that level, not the start-up scene.
TEST(RagflingAutoplay, AFirstLevelThatNeverStartsIsNamed) {
  BrokenLevelContent game;
  fs::create_directories(game.data());
  std::ofstream(game.data() + "/prefs.json")
      << R"({"format": 1, "values": {"CurrentLevel": {"int": 1}}})";
  ProcessResult r =
      Ragfling(game.content(), game.data(), {"--headless", "--autoplay", "--levels", "2"});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("level002: did not start within 10 s, skipped"), std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("boot:"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("level003: won in"), std::string::npos) << r.output;
}

// level001's ragdolls start under the out-of-world net, so the level reloads
// every 2 s: that is one level not won in 60 s, not a level per reload.
TEST(RagflingAutoplay, AReloadedLevelIsPlayedOnAndCountedOnce) {
  TempDir dir;
  fs::copy(kGameContent, dir / "content", fs::copy_options::recursive);
  const std::string level = dir / "content/scenes/level001.json";
  nlohmann::json doc = nlohmann::json::parse(std::ifstream(level));
  for (auto& object : doc["objects"])
    if (object["name"] == "Character")
      for (auto& kid : object["children"])
        if (kid.contains("prefab")) kid["transform"]["position"] = {-4, -30, 0};
  std::ofstream(level) << doc.dump(1);
  ProcessResult r =
      Ragfling(dir / "content", dir / "data", {"--headless", "--autoplay", "--levels", "2"});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("level001: not won in 60 s, skipped\nlevel002: won in"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("autoplay: 1 of 2 levels won"), std::string::npos) << r.output;
}

TEST(RagflingAutoplay, WithNothingToSkipWithTheBotStops) {
  TempDir dir;
  ProcessResult r =
      Ragfling(kPlainContent, dir / "data", {"--headless", "--autoplay", "--levels", "2"});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("yard: did not start within 10 s, skipped"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("autoplay: stopped: no GameManager"), std::string::npos) << r.output;
}

// The game's info lines go to the log file; the console keeps warnings,
// errors and the program's own lines, or everything with --verbose.
TEST(RagflingConsole, InfoLinesGoToTheLogFileUnlessVerbose) {
  TempDir dir;
  ProcessResult quiet = Ragfling(kGameContent, dir / "data", {"--headless", "--frames", "120"});
  ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
  EXPECT_EQ(quiet.output, "");
  std::ifstream log(dir / "data/ragfling.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[info] show async load"), std::string::npos) << text;

  ProcessResult verbose =
      Ragfling(kGameContent, dir / "data", {"--headless", "--frames", "120", "--verbose"});
  ASSERT_EQ(verbose.exitCode, 0) << verbose.output;
  EXPECT_NE(verbose.output.find("[info] show async load"), std::string::npos) << verbose.output;
}

TEST(RagflingConsole, TheLogFileKeepsTheLastThreeRuns) {
  TempDir dir;
  fs::create_directories(dir / "data");
  for (int run = 0; run < 4; ++run) {
    // A broken preference file is a warning, so every run logs a line.
    std::ofstream(dir / "data/prefs.json") << "{ not json";
    ProcessResult r = Ragfling(kPlainContent, dir / "data", {"--headless", "--frames", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  std::vector<std::string> logs;
  for (auto& entry : fs::directory_iterator(dir / "data"))
    if (entry.path().filename().string().starts_with("ragfling"))
      logs.push_back(entry.path().filename());
  std::sort(logs.begin(), logs.end());
  EXPECT_EQ(logs, (std::vector<std::string>{"ragfling.1.log", "ragfling.2.log", "ragfling.log"}));
}

// Without a sound card the window run plays silent with one warning at most
// (none where there is a card); the sound library's own errors stay away.
TEST(RagflingConsole, AWindowWithoutSoundSaysSoOnce) {
  TempDir dir;
  ProcessResult r = RunProcess(
      RF_RAGFLING, {"--frames", "3", "--content", kPlainContent, "--data-dir", dir / "data"},
      "env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen " + kNoDriverLeakCheck);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_LE(Lines(r.output), 1u) << r.output;
  EXPECT_EQ(r.output.find("ALSA"), std::string::npos) << r.output;
}

}  // namespace
