/*
 * Tests the SQLite file that stores the calls made to the analytics services. Most tests install
 * the outbox on an engine, send calls through TraceCall and read them back over a separate
 * connection, so they see what reached the file and not what the recorder still holds in memory.
 * Others work on Outbox directly. The fixture's log listener gathers the warnings, whose exact
 * number shows how often a failure is reported.
 */
#include "engine/sdk/outbox.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/sdk/outbox_recorder.h"
#include "engine/sdk/profile.h"
#include "tests/core/temp_dir.h"

using namespace rf;
using namespace rf::sdk;
namespace fs = std::filesystem;

namespace {

struct OutboxWorld : ::testing::Test {
  rf::testing::TempDir dir;
  std::vector<std::string> warnings;  // outlives the engine, which may log as it goes
  Engine e;
  void SetUp() override {
    e.logListeners.push_back([this](LogLevel l, const std::string& m) {
      // Info lines are left out, so tests can expect an exact number of warnings.
      if (l != LogLevel::Info) warnings.push_back(m);
    });
  }
  std::string path() const { return OutboxPath(dir.path.string()); }
  // Opens with creation turned off, so a missing file fails the test and does not pass for an
  // empty outbox. A failure gives an empty list, so callers assert the size before they index into
  // it.
  std::vector<OutboxEntry> Stored() {
    auto outbox = Outbox::Open(path(), false);
    EXPECT_TRUE(outbox) << outbox.error();
    if (!outbox) return {};
    auto all = (*outbox)->Last(INT_MAX);
    EXPECT_TRUE(all) << all.error();
    return all ? *all : std::vector<OutboxEntry>{};
  }
};

TEST_F(OutboxWorld, TheAnalyticsServicesCallsAreStoredInOrderAndOthersAreNot) {
  InstallOutbox(e, dir.path.string());
  // The kept services must come first: the loop over the stored entries pairs entry i with
  // services[i], and ids 1 to 4 follow that same order.
  const std::vector<std::pair<std::string, bool>> services = {
      {"backend", true}, {"gamestats", true}, {"attribution", true}, {"revenue", true},
      {"review", false}, {"browser", false},  {"haptics", false}};
  for (auto& [service, kept] : services)
    TraceCall(service, "Call", {{"service", service}, {"value", 0.1}});
  // A callback is not stored, even from a service whose calls are: the count below stays at four.
  TraceCallback("backend", "FetchDone", {{"ok", true}});
  auto stored = Stored();
  ASSERT_EQ(stored.size(), 4u);
  for (size_t i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(stored[i].id, static_cast<int64_t>(i + 1));
    EXPECT_EQ(stored[i].service, services[i].first);
    EXPECT_EQ(stored[i].name, "Call");
    EXPECT_EQ(nlohmann::json::parse(stored[i].payload),
              (nlohmann::json{{"service", services[i].first}, {"value", 0.1}}));
    // The sample gives only the length, 24 characters, for a UTC time with milliseconds. The value
    // itself changes from run to run.
    EXPECT_EQ(stored[i].time.size(), std::string("2030-01-02T03:04:05.006Z").size());
    EXPECT_EQ(stored[i].time.back(), 'Z');
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(OutboxWorld, ACallWithoutArgumentsStoresAnEmptyObject) {
  InstallOutbox(e, dir.path.string());
  TraceCall("gamestats", "Initialize");
  auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].payload, "{}");
}

TEST_F(OutboxWorld, TheFileUsesWriteAheadLogging) {
  InstallOutbox(e, dir.path.string());
  TraceCall("backend", "LogEvent", {{"name", "x"}});
  // The journal mode is kept in the database file, so a plain SQLite connection can ask for it
  // without going through Outbox.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(OutboxWorld, ABrokenFileIsKeptAsideAndANewOneStarted) {
  const std::string junk = "this is not a database, and it is long enough to look like a page";
  rf::testing::WriteFile(path(), junk);
  InstallOutbox(e, dir.path.string());
  // The file is moved aside during installation, before a call is made, and the new name ends in a
  // number.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(path()), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("kept it as " + path() + ".corrupt-1"), std::string::npos)
      << warnings[0];
  EXPECT_EQ(rf::testing::FileText(path() + ".corrupt-1"), junk);
  TraceCall("backend", "LogEvent", {{"name", "after"}});
  ASSERT_EQ(Stored().size(), 1u);
}

TEST_F(OutboxWorld, ALockedFileKeepsEntriesInMemoryUntilItIsFree) {
  auto& recorder = InstallOutbox(e, dir.path.string());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
  // The second connection holds the write lock until its COMMIT, so each write by the recorder in
  // between fails.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  TraceCall("backend", "LogEvent", {{"name", "first"}});
  TraceCall("backend", "LogEvent", {{"name", "second"}});
  EXPECT_EQ(recorder.waiting(), 2u);
  ASSERT_EQ(warnings.size(), 1u) << "one warning for the whole spell";
  EXPECT_NE(warnings[0].find(path()), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("entries wait in memory"), std::string::npos) << warnings[0];
  e.RunFrame(1.0);  // still locked: the retry fails quietly
  EXPECT_EQ(recorder.waiting(), 2u);
  EXPECT_EQ(warnings.size(), 1u);

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // The retry runs as part of a frame. One frame after the lock is gone, both waiting entries are
  // written.
  e.RunFrame(1.0);
  EXPECT_EQ(recorder.waiting(), 0u);
  TraceCall("backend", "LogEvent", {{"name", "third"}});
  auto stored = Stored();
  ASSERT_EQ(stored.size(), 3u);
  // The entries that waited come before the newer one: first, second, third.
  EXPECT_EQ(nlohmann::json::parse(stored[0].payload)["name"], "first");
  EXPECT_EQ(nlohmann::json::parse(stored[2].payload)["name"], "third");
}

TEST_F(OutboxWorld, AFolderThatCannotTakeTheFileIsOneWarningAndTheGameGoesOn) {
  fs::create_directories(path());  // a folder where the file should be
  auto& recorder = InstallOutbox(e, dir.path.string());
  TraceCall("backend", "LogEvent", {{"name", "x"}});
  e.RunFrame(1.0);
  // A folder in the file's place is treated like a lock: the entry stays in memory, and the failed
  // retry in the frame adds no second warning.
  EXPECT_EQ(recorder.waiting(), 1u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(path()), std::string::npos) << warnings[0];
}

TEST_F(OutboxWorld, LastGivesTheNewestOldestFirstAndClearEmptiesIt) {
  auto outbox = Outbox::Open(path());
  ASSERT_TRUE(outbox) << outbox.error();
  std::vector<OutboxEntry> entries;
  // The id of 0 is not what gets stored: the file numbers the rows itself, so the fifth entry
  // comes back with id 5.
  for (int i = 0; i < 5; ++i) entries.push_back({0, "t", "backend", "LogEvent", std::to_string(i)});
  ASSERT_TRUE((*outbox)->Append(entries));
  // Of payloads 0 to 4 this picks the newest two, then returns them in the order they were
  // written: 3, 4.
  auto last = (*outbox)->Last(2);
  ASSERT_TRUE(last);
  ASSERT_EQ(last->size(), 2u);
  EXPECT_EQ((*last)[0].payload, "3");
  EXPECT_EQ((*last)[1].payload, "4");
  EXPECT_EQ((*last)[1].id, 5);
  auto cleared = (*outbox)->Clear();
  ASSERT_TRUE(cleared);
  // Clear answers with the number of entries it removed.
  EXPECT_EQ(*cleared, 5);
  EXPECT_EQ(*(*outbox)->Count(), 0);
}

TEST_F(OutboxWorld, OpeningWithoutCreatingLeavesNoFile) {
  auto outbox = Outbox::Open(path(), false);
  EXPECT_FALSE(outbox);
  // The error names the path, so a reader of the log knows which file was looked for.
  EXPECT_NE(outbox.error().find(path()), std::string::npos) << outbox.error();
  EXPECT_FALSE(fs::exists(path()));
}

}  // namespace
