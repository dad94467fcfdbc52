/*
 * Runs the backend SDK through its asynchronous tasks, remote config, analytics calls and call
 * trace. A test usually writes profile settings, issues calls, then advances frames, because a
 * task's result and its continuation arrive in a later frame and not inside the call. Remote
 * config passes through four steps in order: set defaults, fetch, activate, read; until activation
 * a read still gives the default. The typed getters turn server text into a value or fall back
 * with a warning, and the trace lines show what was asked and answered.
 */
#include "engine/sdk/backend.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/sdk/sdk_fixture.h"

using namespace rf;
using namespace rf::sdk;
using nlohmann::json;

namespace {

using BackendStandIn = rf::testing::SdkFixture;

TEST_F(BackendStandIn, ContinuationsComeOnTheMainThreadAfterTheLatencyNeverInline) {
  // The latency is chosen to fall between two frames at 60 per second: frame 12 ends at 0.200 s,
  // too early, and frame 13 at 0.217 s, so exactly one more frame must deliver the task.
  SetProfile({{"backend.latency", "0.21"}});
  // One entry is added per run, so the size counts the runs and the entry names the thread. It
  // needs no lock as long as continuations keep to the main thread.
  std::vector<std::thread::id> ranOn;
  auto task = BackendSdk().CheckAndFixDependenciesAsync();
  task.ContinueWithOnMainThread([&](const Task<DependencyStatus>& t) {
    ranOn.push_back(std::this_thread::get_id());
    EXPECT_EQ(t.Result(), DependencyStatus::Available);
  });
  Frames(12);  // 0.2 s
  EXPECT_TRUE(ranOn.empty());
  Frames(1);
  ASSERT_EQ(ranOn.size(), 1u);
  EXPECT_EQ(ranOn[0], std::this_thread::get_id());

  // Attached once the task has been delivered: the next frame, not during the call.
  bool late = false;
  // The same task takes a second continuation after completion, so a finished task must keep its
  // result and still queue newcomers. Running this one inline would set the flag before the call
  // returns.
  task.ContinueWithOnMainThread([&](const Task<DependencyStatus>&) { late = true; });
  EXPECT_FALSE(late);
  Frames(1);
  EXPECT_TRUE(late);
}

TEST_F(BackendStandIn, ANoLatencyTaskStillArrivesInALaterFrame) {
  // Zero latency is the edge case where an inline call would be tempting. The count must be 0
  // right after attaching and 1 after a single frame.
  SetProfile({{"backend.latency", "0"}});
  int runs = 0;
  BackendSdk().SetDefaultsAsync({{"a", true}}).ContinueWithOnMainThread([&](const Task<Unit>&) {
    ++runs;
  });
  EXPECT_EQ(runs, 0);
  Frames(1);
  EXPECT_EQ(runs, 1);
}

TEST_F(BackendStandIn, TheDependencyStatusComesFromTheProfile) {
  struct Case {
    const char* setting;
    DependencyStatus status;
  };
  const Case cases[] = {
      {"available", DependencyStatus::Available},
      {"unavailable-missing", DependencyStatus::UnavailableMissing},
      {"unavailable-other", DependencyStatus::UnavailableOther},
  };
  for (const Case& c : cases) {
    // The setting changes while the same engine keeps running, so the check has to use the
    // profile's current value and not one remembered from an earlier case.
    SetProfile({{"backend.dependencies", c.setting}});
    auto task = BackendSdk().CheckAndFixDependenciesAsync();
    Frames(20);
    EXPECT_EQ(task.Result(), c.status) << c.setting;
    // The profile's spelling, the status name and the traced status are one vocabulary, so
    // renaming a status in one place breaks the others.
    EXPECT_EQ(DependencyStatusName(c.status), c.setting);
    // Earlier cases leave their own lines in the trace, hence the last line is the one for this
    // case.
    EXPECT_EQ(SdkLines("backend", "CheckAndFixDependencies").back()["args"]["status"], c.setting);
  }
}

// Each fetch outcome of the profile: what the task and the last-fetch
// information say, and whether the server's values become active.
TEST_F(BackendStandIn, FetchOutcomes) {
  struct Case {
    const char* fetch;
    const char* network;
    TaskStatus task;
    LastFetchStatus status;
    FetchFailureReason reason;  // when failed
    const char* value;          // "k" after activation
  };
  // The task's status and the fetch's outcome are independent. A throttled fetch still runs to
  // completion, while a cancelled or faulted task can leave a successful fetch whose values
  // activate, so the game must look at the fetch information. With no network, even "success"
  // becomes a failure with reason Error.
  const Case cases[] = {
      {"success", "wifi", TaskStatus::RanToCompletion, LastFetchStatus::Success, {}, "server"},
      {"success", "carrier", TaskStatus::RanToCompletion, LastFetchStatus::Success, {}, "server"},
      {"success", "none", TaskStatus::RanToCompletion, LastFetchStatus::Failure,
       FetchFailureReason::Error, "default"},
      {"throttled", "wifi", TaskStatus::RanToCompletion, LastFetchStatus::Failure,
       FetchFailureReason::Throttled, "default"},
      {"error", "wifi", TaskStatus::RanToCompletion, LastFetchStatus::Failure,
       FetchFailureReason::Error, "default"},
      {"failed-invalid", "wifi", TaskStatus::RanToCompletion, LastFetchStatus::Failure,
       FetchFailureReason::Invalid, "default"},
      {"pending", "wifi", TaskStatus::RanToCompletion, LastFetchStatus::Pending, {}, "default"},
      {"cancelled", "wifi", TaskStatus::Canceled, LastFetchStatus::Success, {}, "server"},
      {"faulted", "wifi", TaskStatus::Faulted, LastFetchStatus::Success, {}, "server"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fetch) + " on " + c.network);
    // Assigning the whole map drops every setting of the previous case, so nothing carries over.
    e.GetSystem<SdkProfile>()->values = {{"backend.fetch", c.fetch},
                                         {"network.reachable", c.network},
                                         {"backend.clock", "2024-05-01T12:00:00Z"},
                                         {"remote.k", "server"}};
    // This instance is built here and not obtained from BackendSdk(), so the loops below call its
    // BeginFrame by hand after each engine frame. Without that call its tasks would not be
    // delivered.
    Backend backend(e);  // a fresh SDK each case
    backend.SetDefaultsAsync({{"k", std::string("default")}});
    auto fetch = backend.FetchAsync(0);
    for (int i = 0; i < 20; ++i) {
      e.RunFrame(1.0 / 60);
      backend.BeginFrame();
    }
    EXPECT_EQ(fetch.status(), c.task);
    ConfigInfo info = backend.Info();
    EXPECT_EQ(info.lastFetchStatus, c.status);
    if (c.status == LastFetchStatus::Failure) {
      EXPECT_EQ(info.lastFetchFailureReason, c.reason);
    }
    if (c.status == LastFetchStatus::Success) {
      // The fetch time is the profile's clock and not the machine's, which keeps the expected text
      // fixed.
      EXPECT_EQ(DateTimeText(info.fetchTime), "2024-05-01 12:00:00");
    }
    if (c.status == LastFetchStatus::Failure && c.reason == FetchFailureReason::Throttled) {
      // Throttling ends one hour after the profile's clock: 12:00 becomes 13:00.
      EXPECT_EQ(DateTimeText(info.throttledEndTime), "2024-05-01 13:00:00");
    }
    EXPECT_EQ(backend.GetString("k"), "default") << "nothing is active before activation";
    auto activate = backend.ActivateAsync();
    for (int i = 0; i < 20; ++i) {
      e.RunFrame(1.0 / 60);
      backend.BeginFrame();
    }
    // Activation answers true only when it put server values in force, so the expected answer
    // follows from the value the case ends with.
    EXPECT_EQ(activate.Result(), std::string(c.value) == "server");
    EXPECT_EQ(backend.GetString("k"), c.value);
  }
}

TEST_F(BackendStandIn, ActivatingTwiceActivatesOnce) {
  SetProfile({{"remote.k", "1"}});
  Backend& b = BackendSdk();
  // Fetch and activation are issued back to back without a frame between them, and the activation
  // must still pick up the fetched value.
  b.FetchAsync(0);
  auto first = b.ActivateAsync();
  Frames(30);
  // No new fetch has happened since the first activation, so this one has nothing to put in force
  // and answers false, while "k" keeps reading 1.
  auto second = b.ActivateAsync();
  Frames(30);
  EXPECT_TRUE(first.Result());
  EXPECT_FALSE(second.Result());
  EXPECT_EQ(b.GetLong("k"), 1);
}

// Server text, the type asked for: what the game gets and whether it is warned.
TEST_F(BackendStandIn, RemoteValuesConvertAsTheSdkConvertsOrGiveTheDefaultWithOneWarning) {
  SetProfile({{"remote.yes", "YES"},
              {"remote.off", "off"},
              {"remote.junk", "maybe"},
              {"remote.n", "-42"},
              {"remote.big", "9223372036854775807"},
              {"remote.over", "9223372036854775808"},
              {"remote.frac", "30.5"},
              {"remote.plus", "+3"},
              {"remote.d", "0.25"},
              {"remote.inf", "inf"}});
  Backend& b = BackendSdk();
  b.FetchAsync(0);
  b.ActivateAsync();
  Frames(30);
  EXPECT_TRUE(b.GetBool("yes"));
  EXPECT_FALSE(b.GetBool("off"));
  EXPECT_EQ(b.GetLong("n"), -42);
  // The largest 64-bit value must convert exactly; "over" is one higher and must fall back to 0,
  // not wrap or clamp.
  EXPECT_EQ(b.GetLong("big"), INT64_MAX);
  EXPECT_EQ(b.GetDouble("d"), 0.25);
  EXPECT_EQ(b.GetDouble("n"), -42.0);
  EXPECT_TRUE(warnings.empty());
  EXPECT_FALSE(b.GetBool("junk"));
  EXPECT_EQ(b.GetLong("over"), 0);
  // A fraction is not truncated: "30.5" read as a long gives 0, not 30.
  EXPECT_EQ(b.GetLong("frac"), 0);
  EXPECT_EQ(b.GetLong("plus"), 0);
  EXPECT_EQ(b.GetDouble("inf"), 0.0);
  EXPECT_FALSE(b.GetBool("junk"));  // asked again: no second warning
  Frames(1);
  // Five keys fail to convert: junk, over, frac, plus and inf. The repeated read of junk adds
  // nothing.
  ASSERT_EQ(warnings.size(), 5u);
  EXPECT_EQ(warnings[0],
            "backend: remote value 'junk' = 'maybe' does not read as a bool; "
            "it reads as false");
  EXPECT_EQ(warnings[1],
            "backend: remote value 'over' = '9223372036854775808' does not read "
            "as a long; it reads as 0");
}

TEST_F(BackendStandIn, UndefinedKeysReadTheirDefaultAndUnknownKeysTheTypesDefaultQuietly) {
  Backend& b = BackendSdk();
  b.SetDefaultsAsync({{"flag", true}, {"count", int32_t{300}}, {"name", std::string("x")}});
  b.FetchAsync(0);
  b.ActivateAsync();
  Frames(40);
  EXPECT_TRUE(b.GetBool("flag"));
  // The default was given as a 32-bit integer and is read back as a long, so integer defaults must
  // widen.
  EXPECT_EQ(b.GetLong("count"), 300);
  EXPECT_EQ(b.GetString("name"), "x");
  EXPECT_FALSE(b.GetBool("nowhere"));
  EXPECT_EQ(b.GetLong("nowhere"), 0);
  // Static marks a key with neither a server value nor a default, which lets a caller tell an
  // unknown key from one whose default happens to be 0.
  EXPECT_EQ(b.GetValue("nowhere").source, ValueSource::Static);
  EXPECT_EQ(b.GetValue("count").source, ValueSource::Default);
  EXPECT_TRUE(warnings.empty());
  // Index 1 is the second read above, the one of "count".
  json read = SdkLines("backend", "GetValue")[1]["args"];
  EXPECT_EQ(read, (json{{"key", "count"}, {"as", "long"}, {"value", 300}, {"source", "default"}}));
}

TEST_F(BackendStandIn, CallsAreTracedWithTheirArguments) {
  Backend& b = BackendSdk();
  b.SetAnalyticsCollectionEnabled(true);
  b.SetUserProperty("sign_up_method", "Google");
  b.LogEvent("plain");
  b.LogEvent("paid",
             {{"value", 0.05000000074505806}, {"n", int64_t{3}}, {"c", std::string("EUR")}});
  b.SetDefaultsAsync({{"z", true}, {"a", int32_t{1}}, {"m", false}});
  b.FetchAsync(0);
  auto lines = SdkLines("backend");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0]["args"], (json{{"enabled", true}}));
  EXPECT_EQ(lines[1]["args"], (json{{"name", "sign_up_method"}, {"value", "Google"}}));
  EXPECT_EQ(lines[2]["args"], (json{{"name", "plain"}, {"params", json::object()}}));
  EXPECT_EQ(lines[3]["args"]["params"],
            (json{{"value", 0.05000000074505806}, {"n", 3}, {"c", "EUR"}}));
  // The order z, a, m is not alphabetical, so keeping the defaults in a sorted container alone
  // would fail here.
  EXPECT_EQ(lines[4]["args"]["keys"], (json{"z", "a", "m"})) << "in registration order";
  EXPECT_EQ(lines[5]["call"], "Fetch");
  EXPECT_EQ(lines[5]["args"]["cacheExpiration"], 0);
  // Full precision in the file itself, not only once parsed.
  std::ifstream in(dir / "trace.jsonl");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("0.05000000074505806"), std::string::npos);
}

// The worker is stopped and waiting continuations are dropped: no hang, no call.
TEST(BackendShutdown, AnEngineThatStopsWithTasksUnderwayStopsCleanly) {
  // The flag is declared outside the block so that it outlives the engine: a continuation run
  // during shutdown would still write to a live variable and be caught below.
  bool ran = false;
  {
    Engine e;
    e.AddSystem<SdkProfile>();
    BackendSdk().SetDefaultsAsync({{"a", true}});
    BackendSdk().FetchAsync(0).ContinueWithOnMainThread([&](const Task<Unit>&) { ran = true; });
    // One frame starts the work without giving the fetch time to be delivered; the end of the
    // block then destroys the engine with it outstanding.
    e.RunFrame(1.0 / 60);
  }
  EXPECT_FALSE(ran);
}

}  // namespace
