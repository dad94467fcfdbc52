// The SDK outbox across runs of the executable: a run killed while it writes
// loses no committed entry, and --outbox / --outbox-clear read and empty it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/platform/process.h"
#include "engine/sdk/outbox.h"
#include "tests/app/run_process.h"
#include "tests/app/test_files.h"

using namespace rf;
using namespace rf::testing;

namespace {

const std::string kProbeContent = std::string(RF_SCENARIOS_DIR) + "/probe/content";

// The numbers of the streamed events in the trace so far; a line cut short
// by the kill is not counted.
std::vector<int> TracedEvents(const std::string& trace) {
  // The trace can be read while the run is still writing it, so each call starts again from the
  // first line and returns all that is there by then.
  std::vector<int> out;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    // Parsing without exceptions turns a half-written last line into a discarded value, which the
    // next line skips.
    auto j = nlohmann::json::parse(line, nullptr, false);
    // The empty defaults let lines without "k" or "sdk" fall through as not matching instead of
    // throwing.
    if (j.is_discarded() || j.value("k", "") != "sdk" || j.value("sdk", "") != "backend") continue;
    out.push_back(j["args"]["params"]["n"].get<int>());
  }
  return out;
}

// Reads the entries straight from the data folder in the test's own process. A failed open or read
// is recorded as a test failure and gives an empty list, so the caller's size check then fails
// too.
std::vector<int> StoredEvents(const std::string& dataDir) {
  auto outbox = sdk::Outbox::Open(sdk::OutboxPath(dataDir), false);
  EXPECT_TRUE(outbox) << outbox.error();
  if (!outbox) return {};
  // Last takes a count, so INT_MAX stands for every entry.
  auto entries = (*outbox)->Last(INT_MAX);
  EXPECT_TRUE(entries) << entries.error();
  std::vector<int> out;
  if (!entries) return out;
  for (const sdk::OutboxEntry& e : *entries) {
    EXPECT_EQ(e.service, "backend");
    EXPECT_EQ(e.name, "LogEvent");
    // The payload is the call's arguments alone, so "params" is at its top level, while in a trace
    // line it sits under "args".
    out.push_back(nlohmann::json::parse(e.payload)["params"]["n"].get<int>());
  }
  return out;
}

// A probe run that sends `perFrame` backend events every frame for a long time.
std::string StreamingScenario(const TempDir& dir, int perFrame) {
  // The first step holds Stream back until the probe has logged its start. The hour of waiting
  // after it keeps events flowing every frame until the caller kills the run.
  std::string path = dir / "stream.json";
  std::ofstream(path) << nlohmann::json{
      {"steps",
       {{{"until", {{"log", "probe room started"}, {"timeout", 5}}}},
        {{"call", {{"obj", "Probe"}, {"comp", "Probe"}, {"op", "Stream"}, {"arg", perFrame}}}},
        {{"wait", 3600}}}}};
  return path;
}

TEST(Outbox, AKilledRunLosesNoCommittedEntry) {
  TempDir dir;
  const std::string data = dir / "data", trace = dir / "trace.jsonl";
  // Spawn returns while the run goes on, which the polling and the kill below need.
  auto pid =
      platform::Spawn(RF_RAGFLING_PROBE, {"--scenario", StreamingScenario(dir, 5), "--content",
                                          kProbeContent, "--data-dir", data, "--trace", trace});
  ASSERT_TRUE(pid) << pid.error();
  // Killed in the middle of its writing, once a good many entries are in.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // At 5 events a frame, 400 events take at least 80 frames. The deadline turns a stalled run into
  // a failed check below rather than an endless loop.
  while (TracedEvents(trace).size() < 400 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // SIGKILL cannot be caught, so the run gets no chance to flush or close anything. Waiting for it
  // afterwards makes sure that nothing is still writing when the files are read.
  ASSERT_EQ(kill(*pid, SIGKILL), 0);
  (void)platform::WaitFor(*pid);

  // Read again, because the run went on writing between the last poll and the kill.
  std::vector<int> traced = TracedEvents(trace);
  ASSERT_GE(traced.size(), 400u) << "the run did not stream events in time";
  // Every entry the trace saw was committed first; the kill may have come
  // between a commit and its trace line, never the other way round.
  std::vector<int> stored = StoredEvents(data);
  // This has to stop the test when it fails: std::equal below reads as many stored entries as
  // there are traced ones.
  ASSERT_GE(stored.size(), traced.size());
  // With 403 traced events there may be 403 or 404 stored, the extra one being committed just
  // before its trace line was due.
  EXPECT_LE(stored.size(), traced.size() + 1);
  EXPECT_TRUE(std::equal(traced.begin(), traced.end(), stored.begin()));
  // Update numbers events from 0 without gaps, so an entry's place is its number; a lost, repeated
  // or reordered entry shows up here.
  for (size_t i = 0; i < stored.size(); ++i) ASSERT_EQ(stored[i], static_cast<int>(i));

  // The next run opens it as it was left, and --outbox shows its end.
  auto again = RunProcess(RF_RAGFLING_PROBE, {"--content", kProbeContent, "--data-dir", data,
                                              "--headless", "--frames", "2"});
  EXPECT_EQ(again.exitCode, 0) << again.output;
  auto shown = RunProcess(RF_RAGFLING_PROBE, {"--outbox", "--data-dir", data});
  EXPECT_EQ(shown.exitCode, 0) << shown.output;
  // The count still matches after the second run, because nothing called Stream in it and so it
  // sent no probe events.
  EXPECT_NE(shown.output.find(std::to_string(stored.size()) + " entries, the last 50:"),
            std::string::npos)
      << shown.output;
  EXPECT_NE(shown.output.find("backend  LogEvent  {\"name\":\"probe_event\",\"params\":{\"n\":" +
                              std::to_string(stored.back()) + "}}"),
            std::string::npos)
      << shown.output;
}

// Follows one data folder from no file, through 60 entries, to an emptied outbox.
TEST(Outbox, TheCommandsReadAndEmptyItWithoutRunningTheGame) {
  TempDir dir;
  const std::string data = dir / "data";
  auto none = RunProcess(RF_RAGFLING, {"--outbox", "--data-dir", data});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_NE(none.output.find("is empty (no file yet)"), std::string::npos) << none.output;
  EXPECT_FALSE(std::filesystem::exists(sdk::OutboxPath(data))) << "looking makes no file";
  {
    // The block ends the test's own hold on the outbox before a command opens the same file.
    auto outbox = sdk::Outbox::Open(sdk::OutboxPath(data));
    ASSERT_TRUE(outbox) << outbox.error();
    std::vector<sdk::OutboxEntry> entries;
    for (int i = 0; i < 60; ++i)
      entries.push_back({0, "2030-01-02T03:04:05.006Z", "gamestats", "DesignEvent",
                         "{\"name\":\"e" + std::to_string(i) + "\"}"});
    ASSERT_TRUE((*outbox)->Append(entries));
  }
  auto shown = RunProcess(RF_RAGFLING, {"--outbox", "--data-dir", data});
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_NE(shown.output.find("60 entries, the last 50:"), std::string::npos) << shown.output;
  // Of e0 to e59 the last 50 are e10 to e59, so e9 is the newest entry that must be missing.
  EXPECT_EQ(shown.output.find("{\"name\":\"e9\"}"), std::string::npos) << "only the last 50";
  // Entries are numbered from 1, which makes e10 number 11, the first one listed.
  EXPECT_NE(shown.output.find("11  2030-01-02T03:04:05.006Z  gamestats  DesignEvent  "
                              "{\"name\":\"e10\"}"),
            std::string::npos)
      << shown.output;

  auto cleared = RunProcess(RF_RAGFLING, {"--outbox-clear", "--data-dir", data});
  EXPECT_EQ(cleared.exitCode, 0);
  EXPECT_NE(cleared.output.find("(60 entries)"), std::string::npos) << cleared.output;
  auto empty = RunProcess(RF_RAGFLING, {"--outbox", "--data-dir", data});
  // An emptied outbox reads differently from one that never had a file, which adds "(no file
  // yet)".
  EXPECT_NE(empty.output.find("is empty."), std::string::npos) << empty.output;

  auto both = RunProcess(RF_RAGFLING, {"--outbox", "--outbox-clear", "--data-dir", data});
  // Exit code 2 marks a command line that is refused; a command that starts and then fails gives
  // 1, as in the next test.
  EXPECT_EQ(both.exitCode, 2) << both.output;
}

TEST(Outbox, ABrokenFileIsNamedAndTheCommandFails) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "data");
  std::ofstream(sdk::OutboxPath(dir / "data"))
      << "not a database, just some text that is long enough";
  auto shown = RunProcess(RF_RAGFLING, {"--outbox", "--data-dir", dir / "data"});
  EXPECT_EQ(shown.exitCode, 1);
  EXPECT_NE(shown.output.find(sdk::OutboxPath(dir / "data")), std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find("not a database"), std::string::npos) << shown.output;
}

}  // namespace
