/*
 * Runs firebasecall's start-up chain against a scripted backend: dependency check, connectivity
 * event, registering defaults, fetch, then copying the values into GlobalConstant. Frames moves
 * the chain forward, so the number of frames decides which stage a test sees: 13 reach the
 * dependency answer, 20 stop before the fetch, and 120 let it finish. Now takes a snapshot of the
 * GlobalConstant switches, which is compared with kInitial when nothing was applied or with
 * kDefaults, changed where needed, when a fetch was. The facade is created before the bootstrap,
 * since the connectivity event is sent through it.
 */
#include <gtest/gtest.h>

#include "engine/core/game_api.h"
#include "engine/sdk/game_stats.h"
#include "tests/analytics/analytics_fixture.h"

using namespace rf;

namespace {

// Now, kInitial and kDefaults fill this by position. Eight neighbouring members are bools, so a
// changed order would still compile and silently compare the wrong switches.
struct Switches {
  int32_t interstitialLevelTime;
  int64_t ram_value;
  bool isAppOpen, isBanner, isMaxBanner, isBigBanner, isInterstitial, isRewarded, IsAb,
      IsBannerCollap;
  bool operator==(const Switches&) const = default;
};

Switches Now() {
  using G = GlobalConstant;
  return {
      G::interstitialLevelTime, G::ram_value,      G::isAppOpen,  G::isBanner, G::isMaxBanner,
      G::isBigBanner,           G::isInterstitial, G::isRewarded, G::IsAb,     G::IsBannerCollap};
}

// Lets a failed comparison print readable values. The eight flags run together in declaration
// order, so kInitial prints as {0, 300, 11111101}, where the 0 is IsAb.
std::ostream& operator<<(std::ostream& os, const Switches& s) {
  return os << "{" << s.interstitialLevelTime << ", " << s.ram_value << ", " << s.isAppOpen
            << s.isBanner << s.isMaxBanner << s.isBigBanner << s.isInterstitial << s.isRewarded
            << s.IsAb << s.IsBannerCollap << "}";
}

// Repeats the values that the AnalyticsWorld constructor sets, so the two must change together.
// Ending with these means that no remote value was applied.
const Switches kInitial = {0, 300, true, true, true, true, true, true, false, true};
// The result of a successful fetch from a server without keys. It differs from kInitial in three
// places: the interval goes from 0 to 20, and isMaxBanner and IsBannerCollap become false.
const Switches kDefaults = {20, 300, true, true, false, true, true, true, false, false};

// Takes its copy by value, so the shared constants stay unchanged. The change is a plain function
// pointer, so a lambda passed here cannot capture anything.
Switches With(Switches s, void (*change)(Switches&)) {
  change(s);
  return s;
}

using BootstrapRun = rf::testing::AnalyticsFixture;

// Every fetch outcome and server of the profile, what the bootstrap logs after
// "Fetching data..." and what GlobalConstant ends with.
TEST(BootstrapTable, FetchOutcomesAndWhatGlobalConstantEndsWith) {
  // The time is the clock pinned in the loop below; the throttled row ends exactly one hour after
  // it.
  const std::string loaded = "Remote data loaded and ready (last fetch time 2024-05-01 12:00:00).";
  const std::string applied = " #Remote_Test_ Collapsible banner=false";
  struct Case {
    const char* name;
    std::map<std::string, std::string> profile;
    std::vector<std::string> logs;  // after "Fetching data..."
    Switches ends;
    size_t warnings = 0;
  };
  // A cancelled or faulted task does not end the chain: its message is logged, and the values are
  // still applied because the last fetch counts as successful. The interval is read as 64 bits and
  // stored in 32: 4294967326 is 2^32 + 30, which leaves 30. In the row that sets every switch,
  // IsBannerCollap still ends false although the server sends true for it and for
  // CollapsBannerAB5level.
  const std::vector<Case> cases = {
      {"a server with no keys", {}, {loaded, applied}, kDefaults},
      {"IsAdTimer true sets IsAb only",
       {{"remote.IsAdTimer", "true"}},
       {loaded, applied},
       With(kDefaults, [](Switches& s) { s.IsAb = true; })},
      {"every switch from the server",
       {{"remote.isAppOpen", "false"},
        {"remote.isBanner", "0"},
        {"remote.isMaxBanner", "true"},
        {"remote.isBigBanner", "no"},
        {"remote.isInterstitial", "off"},
        {"remote.isRewarded", "FALSE"},
        {"remote.ram_value", "512"},
        {"remote.interstitialLevelTime", "45"},
        {"remote.IsBannerCollap", "true"},
        {"remote.CollapsBannerAB5level", "true"}},
       {loaded, applied},
       {45, 512, false, false, true, false, false, false, false, false}},
      {"an interval past 32 bits keeps its low 32 bits",
       {{"remote.interstitialLevelTime", "4294967326"}},
       {loaded, applied},
       With(kDefaults, [](Switches& s) { s.interstitialLevelTime = 30; })},
      {"2^31 wraps to the lowest 32-bit number",
       {{"remote.interstitialLevelTime", "2147483648"}},
       {loaded, applied},
       With(kDefaults, [](Switches& s) { s.interstitialLevelTime = INT32_MIN; })},
      {"text where a number belongs reads as 0, with a warning",
       {{"remote.ram_value", "lots"}, {"remote.isBanner", "sometimes"}},
       {loaded, applied},
       With(kDefaults, [](Switches& s) { s.ram_value = 0, s.isBanner = false; }),
       2},
      {"cancelled, yet the last fetch succeeded",
       {{"backend.fetch", "cancelled"}, {"remote.ram_value", "100"}},
       {"Fetch canceled.", loaded, applied},
       With(kDefaults, [](Switches& s) { s.ram_value = 100; })},
      {"faulted, yet the last fetch succeeded",
       {{"backend.fetch", "faulted"}},
       {"Fetch encountered an error.", loaded, applied},
       kDefaults},
      {"throttled",
       {{"backend.fetch", "throttled"}, {"remote.ram_value", "100"}},
       {"Fetch throttled until 2024-05-01 13:00:00"},
       kInitial},
      {"failed", {{"backend.fetch", "error"}}, {"Fetch failed for unknown reason"}, kInitial},
      {"failed, invalid: nothing logged", {{"backend.fetch", "failed-invalid"}}, {}, kInitial},
      {"pending", {{"backend.fetch", "pending"}}, {"Latest Fetch call still pending."}, kInitial},
      {"no network",
       {{"network.reachable", "none"}, {"remote.ram_value", "100"}},
       {"Fetch failed for unknown reason"},
       kInitial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rf::testing::AnalyticsWorld run;
    std::map<std::string, std::string> profile = c.profile;
    // Pinned so that the times in the expected log texts are the same on each run.
    profile["backend.clock"] = "2024-05-01T12:00:00Z";
    run.SetProfile(profile);
    run.Facade();
    firebasecall& fb = run.Bootstrap();
    run.Frames(120);
    EXPECT_TRUE(fb.firebaseInitialized);
    EXPECT_EQ(fb.dependencyStatus, 0);
    auto fetching = std::find(run.logs.begin(), run.logs.end(), "Fetching data...");
    // Has to stop the test here: without the line, fetching + 1 would step past the end of the
    // logs. What comes before that line, such as the connectivity logs, is not compared.
    ASSERT_NE(fetching, run.logs.end());
    EXPECT_EQ(std::vector<std::string>(fetching + 1, run.logs.end()), c.logs);
    EXPECT_EQ(Now(), c.ends);
    EXPECT_EQ(run.warnings.size(), c.warnings);
  }
}

TEST_F(BootstrapRun, RegistersTheDefaultsInOrderAndReadsTheKeysBackInOrder) {
  Facade();
  Bootstrap();
  Frames(120);
  auto defaults = SdkCalls("backend", "SetDefaults");
  ASSERT_EQ(defaults.size(), 1u);
  // Eleven keys get defaults but only nine are read back below: ABTestAppOpen and
  // CollapsBannerAB5level are registered and not read. A default added to the bootstrap has to be
  // added here at the same position.
  EXPECT_EQ(defaults[0]["args"]["keys"],
            (nlohmann::json{"isAppOpen", "ABTestAppOpen", "CollapsBannerAB5level", "isBanner",
                            "isBigBanner", "isInterstitial", "isRewarded", "isMaxBanner",
                            "IsAdTimer", "ram_value", "interstitialLevelTime"}));
  std::vector<std::string> reads;
  for (auto& l : SdkLines("backend", "GetValue"))
    reads.push_back(l["args"]["key"].get<std::string>() + ":" + l["args"]["as"].get<std::string>());
  EXPECT_EQ(reads, (std::vector<std::string>{"isAppOpen:bool", "isBanner:bool", "isMaxBanner:bool",
                                             "isBigBanner:bool", "isInterstitial:bool",
                                             "isRewarded:bool", "ram_value:long", "IsAdTimer:bool",
                                             "interstitialLevelTime:long"}));
  // With an expiration of 0 no cached value counts as fresh, so a start does not settle for values
  // fetched earlier.
  EXPECT_EQ(SdkCalls("backend", "Fetch")[0]["args"]["cacheExpiration"], 0);
}

TEST(BootstrapTable, InitialisesTheBackendAndReportsConnectivityOnceAtOnce) {
  struct Case {
    const char* network;
    const char* event;
  };
  const Case cases[] = {{"wifi", "GD_Other_Internet_Available"},
                        {"carrier", "GD_Other_Internet_Available"},
                        {"none", "GD_Other_Internet_Notavailable"}};
  for (const Case& c : cases) {
    rf::testing::AnalyticsWorld run;
    run.SetProfile({{"network.reachable", c.network}});
    run.Facade();
    run.Bootstrap();
    run.Frames(13);  // the dependency check's answer, nothing later yet
    // level_start goes to the backend alone, while the connectivity event goes to both services.
    // Wi-Fi and carrier data give the same event; only "none" gives the other.
    EXPECT_EQ(run.SentEvents(),
              (std::vector<std::string>{"backend LogEvent level_start",
                                        std::string("backend LogEvent ") + c.event,
                                        std::string("gamestats DesignEvent ") + c.event}))
        << c.network;
    EXPECT_TRUE(run.SdkCalls("backend", "Fetch").empty()) << "connectivity does not wait";
    EXPECT_EQ(run.logs, (std::vector<std::string>{std::string("FB_") + c.event,
                                                  std::string("GA_") + c.event}));
    auto init = run.SdkLines("backend");
    EXPECT_EQ(init[2]["call"], "SetAnalyticsCollectionEnabled");
    EXPECT_EQ(init[3]["args"], (nlohmann::json{{"name", "sign_up_method"}, {"value", "Google"}}));
    EXPECT_EQ(init[4]["call"], "DefaultInstance");
  }
}

TEST_F(BootstrapRun, UnavailableDependenciesStopEverything) {
  SetProfile({{"backend.dependencies", "unavailable-missing"}});
  Facade();
  firebasecall& fb = Bootstrap();
  EXPECT_EQ(fb.dependencyStatus, 7) << "unknown until the check answers";
  Frames(120);
  // The answer replaces the starting 7 with 3 for "unavailable-missing"; the chain goes on only
  // after a status of 0.
  EXPECT_EQ(fb.dependencyStatus, 3);
  EXPECT_FALSE(fb.firebaseInitialized);
  EXPECT_EQ(warnings, std::vector<std::string>{
                          "Could not resolve all backend dependencies: unavailable-missing"});
  auto lines = SdkLines("backend");
  ASSERT_EQ(lines.size(), 2u) << "the check and its answer, nothing else";
  EXPECT_TRUE(SentEvents().empty());
  EXPECT_EQ(Now(), kInitial);
}

// Registration and work are separate: the second component leaves Instance alone but still runs
// the whole chain, so the defaults are registered twice and the connectivity event is logged
// twice.
TEST_F(BootstrapRun, ASecondBootstrapRunsAgainAndTheFirstStaysRegistered) {
  Facade();
  firebasecall& first = Bootstrap();
  Frames(120);
  firebasecall& second = Bootstrap();
  Frames(120);
  EXPECT_EQ(firebasecall::Instance.get(), &first);
  EXPECT_TRUE(second.firebaseInitialized);
  EXPECT_EQ(SdkCalls("backend", "SetDefaults").size(), 2u);
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "FB_GD_Other_Internet_Available"), 2);
}

TEST_F(BootstrapRun, ABootstrapDestroyedWhileWaitingIsSkipped) {
  Facade();
  firebasecall& fb = Bootstrap();
  Frames(20);  // initialised, the defaults on their way
  // Destroyed between two stages. The step that was waiting must not resume on the dead component,
  // so no fetch follows and the switches keep their initial values.
  Destroy(&fb.gameObject());
  Frames(120);
  EXPECT_TRUE(SdkCalls("backend", "Fetch").empty());
  EXPECT_EQ(Now(), kInitial);
}

// level_start still arrives because the bootstrap sends it without the facade. The connectivity
// event needs the registered AnalyticsManager and is dropped without one, but the fetch goes on
// and its values are applied.
TEST_F(BootstrapRun, WithoutAFacadeTheConnectivityEventGoesNowhere) {
  Bootstrap();
  Frames(120);
  EXPECT_EQ(SentEvents(), std::vector<std::string>{"backend LogEvent level_start"});
  EXPECT_EQ(Now(), kDefaults);
}

}  // namespace
