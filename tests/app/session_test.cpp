/*
 * Opens an engine's services on a temporary data folder and checks what reaches the trace and the
 * disk. Tests that read a trace first let the engine go out of scope, then parse the file. The
 * failure cases check that the error text names the path that could not be used.
 */
#include "app/session.h"

#include <gtest/gtest.h>

#include "app/data_dir.h"
#include "engine/core/game_api.h"
#include "tests/app/test_files.h"

using namespace rf;
using namespace rf::app;
using namespace rf::testing;
using nlohmann::json;

namespace {

TEST(Session, PreferenceWritesAreTracedButStartingValuesAreNot) {
  TempDir dir;
  {
    Engine engine;
    SessionPlan plan;
    plan.dataDir = dir.path.string();
    plan.tracePath = dir / "trace.jsonl";
    plan.startingPrefs = {{"CurrentLevel", int32_t{7}}, {"name", std::string("x")}};
    ASSERT_TRUE(OpenServices(engine, plan));
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 7);
    PlayerPrefs::SetInt("CurrentLevel", 8);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("name", "y");
    PlayerPrefs::DeleteKey("name");
  }
  auto prefs = OfKind(ReadTrace(dir / "trace.jsonl"), "pref");
  // Three sets and one delete give four lines; the two starting values would have made it six.
  ASSERT_EQ(prefs.size(), 4u);
  EXPECT_EQ(prefs[0],
            json::parse(R"({"t": 0, "f": 0, "k": "pref", "key": "CurrentLevel", "value": 8})"));
  // 0.25 has an exact binary form, so the float compares equal to the double read from the trace.
  EXPECT_EQ(prefs[1]["value"], 0.25);
  EXPECT_EQ(prefs[2]["value"], "y");
  EXPECT_EQ(prefs[3]["key"], "name");
  EXPECT_TRUE(prefs[3]["value"].is_null()) << "a deleted key traces null";

  Engine reopened;
  // This plan has the same data folder but no starting values, so the 8 below can come only from
  // what the first engine stored.
  SessionPlan plan;
  plan.dataDir = dir.path.string();
  ASSERT_TRUE(OpenServices(reopened, plan));
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 8) << "starting values and writes are stored";
}

TEST(Session, ACorruptPreferenceFileIsAWarningInTheTrace) {
  TempDir dir;
  std::ofstream(dir / "prefs.json") << "{ not json";
  {
    Engine engine;
    SessionPlan plan;
    plan.dataDir = dir.path.string();
    plan.tracePath = dir / "trace.jsonl";
    ASSERT_TRUE(OpenServices(engine, plan));
  }
  auto logs = OfKind(ReadTrace(dir / "trace.jsonl"), "log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["lvl"], "warn");
}

TEST(Session, AnUnwritableTraceFails) {
  TempDir dir;
  Engine engine;
  SessionPlan plan;
  plan.dataDir = dir.path.string();
  // The parent folder is never created, so the trace file cannot be opened.
  plan.tracePath = dir / "missing-folder/trace.jsonl";
  Status s = OpenServices(engine, plan);
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("missing-folder/trace.jsonl"), std::string::npos) << s.error();
}

TEST(DataDir, IsCreatedAndAFileInTheWayIsNamed) {
  TempDir dir;
  // Neither a nor a/b exists yet, so both levels have to be created.
  auto made = ResolveDataDir(dir / "a/b");
  ASSERT_TRUE(made) << made.error();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b"));
  std::ofstream(dir / "file") << "x";
  auto blocked = ResolveDataDir(dir / "file");
  ASSERT_FALSE(blocked);
  EXPECT_NE(blocked.error().find(dir / "file"), std::string::npos) << blocked.error();
}

}  // namespace
