#include <gtest/gtest.h>

#include <thread>

#include "engine/sdk/attribution.h"
#include "engine/sdk/game_stats.h"
#include "engine/sdk/revenue_analytics.h"
#include "tests/sdk/sdk_fixture.h"

using namespace rf;
using namespace rf::sdk;
using nlohmann::json;

namespace {

using StandIns = rf::testing::SdkFixture;

TEST_F(StandIns, GameStatsTracesItsEventsAndDropsThoseBeforeInitialize) {
  GameStats& gs = GameStatsSdk();
  gs.DesignEvent("early");
  gs.ProgressionEvent(1, "1");
  // Two events came too early, but only the first one warns.
  EXPECT_EQ(warnings,
            std::vector<std::string>{
                "gamestats: a design event before Initialize: dropped, as are later ones"});
  gs.Initialize();
  gs.ProgressionEvent(2, "12");
  gs.ProgressionEvent(1, "lvl Start", 3);
  gs.DesignEvent("GD_LVL_Complete12");
  auto lines = SdkLines("gamestats");
  // The two dropped events are traced as well and take places 0 and 1, so Initialize is at 2.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2]["call"], "Initialize");
  EXPECT_EQ(lines[3]["args"], (json{{"status", 2}, {"level", "12"}}));
  // The score appears only when it was passed: the call before this one has no such key.
  EXPECT_EQ(lines[4]["args"], (json{{"status", 1}, {"level", "lvl Start"}, {"score", 3}}));
  EXPECT_EQ(lines[5]["args"], (json{{"name", "GD_LVL_Complete12"}}));
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(StandIns, AttributionRecordsGiveNullForWhatIsUnset) {
  AdRevenueRecord bare("network_sdk");
  // This is 0.05 widened from float to double. The trace must carry all its digits and not tidy it
  // to 0.05.
  bare.SetRevenue(0.05000000074505806, "USD");
  AttributionSdk().TrackAdRevenue(bare);
  AdRevenueRecord full("mediation_sdk");
  full.SetRevenue(1.5, "USD");
  full.network = "net";
  full.unit = "unit-1";
  AttributionSdk().TrackAdRevenue(full);
  auto lines = SdkLines("attribution", "TrackAdRevenue");
  ASSERT_EQ(lines.size(), 2u);
  // Unset fields are written as null and not left out, so each record has the same keys.
  EXPECT_EQ(lines[0]["args"], (json{{"source", "network_sdk"},
                                    {"revenue", 0.05000000074505806},
                                    {"currency", "USD"},
                                    {"network", nullptr},
                                    {"unit", nullptr}}));
  EXPECT_EQ(lines[1]["args"]["network"], "net");
  EXPECT_EQ(lines[1]["args"]["unit"], "unit-1");
}

TEST_F(StandIns, RevenueReportsNameTheAdTypeAndRefuseEventsThatAreNotJson) {
  const std::pair<RevenueAdType, const char*> types[] = {
      {RevenueAdType::Banner, "banner"},
      {RevenueAdType::Mrec, "mrec"},
      {RevenueAdType::Interstitial, "interstitial"},
      {RevenueAdType::Rewarded, "rewarded"},
      {RevenueAdType::Native, "native"},
      {RevenueAdType::Other, "other"}};
  for (auto [type, name] : types) {
    AdRevenueReport r;
    r.amount = 2;
    r.currency = "USD";
    r.adType = type;
    RevenueSdk().ReportAdRevenue(r);
    // Each pass adds one more line to the same trace, so the last one belongs to this type.
    json args = SdkLines("revenue", "ReportAdRevenue").back()["args"];
    EXPECT_EQ(args, (json{{"amount", 2.0},
                          {"currency", "USD"},
                          {"adType", name},
                          {"network", nullptr},
                          {"unitId", nullptr},
                          {"placement", nullptr}}));
  }
  RevenueSdk().ReportEvent("GameData", R"({"a":"b"})");
  EXPECT_TRUE(warnings.empty());
  // The stray quote after the a breaks the JSON. The warning repeats the whole text so the mistake
  // can be found.
  RevenueSdk().ReportEvent("GameData", R"({"a"b":"c"})");
  EXPECT_EQ(SdkLines("revenue", "ReportEvent").size(), 2u) << "both calls are traced";
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            R"(revenue: event 'GameData' dropped: its parameters are not JSON: {"a"b":"c"})");
}

// Ad SDKs report from their own threads: the line reaches the trace from the
// main thread, at the next frame start, and nothing is lost.
TEST_F(StandIns, CallsFromAnotherThreadAreTracedOnTheMainThread) {
  Attribution& attribution = AttributionSdk();
  RevenueAnalytics& revenue = RevenueSdk();
  std::thread sdkThread([&] {
    for (int i = 0; i < 50; ++i) {
      AdRevenueRecord r("network_sdk");
      r.SetRevenue(i, "USD");
      attribution.TrackAdRevenue(r);
      revenue.ReportEvent("Extras", "\"x\"");
    }
    attribution.LogOnMainThread("from the SDK thread");
  });
  sdkThread.join();
  // The thread has finished but no frame has run, so its lines are still waiting.
  EXPECT_TRUE(SdkLines().empty());
  Frames(1);
  auto lines = SdkLines("attribution");
  ASSERT_EQ(lines.size(), 50u);
  // The revenue equals the loop count, so this also proves that the lines kept their order.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(lines[i]["args"]["revenue"], i);
  EXPECT_EQ(SdkLines("revenue").size(), 50u);
  // The log line takes the same way through the main thread and arrives as an Info message.
  EXPECT_EQ(logs, std::vector<std::string>{"from the SDK thread"});
}

}  // namespace
