/*
 * Checks how ad revenue and custom events are turned into SDK records. An impression reported
 * through AnalyticsManager goes to the backend under two event names and to attribution once, in
 * an order that depends on the source, while AdjustCustomEvent sends the attribution record alone.
 * AppmetricaAnalytics sends its own revenue records, choosing ad type and placement from the
 * format, and nests custom event texts into JSON. Amounts given in micros pass through 32-bit
 * floats, so the expected numbers carry that rounding.
 */
#include <gtest/gtest.h>

#include "game/analytics/adjust_custom_event.h"
#include "game/analytics/appmetrica_analytics.h"
#include "game/analytics/appmetrica_usage.h"
#include "tests/analytics/analytics_fixture.h"

using namespace rf;
using nlohmann::json;
using A = AppmetricaAnalytics;

namespace {

using Revenue = rf::testing::AnalyticsFixture;

// The expected doubles are 32-bit results widened to 64 bits, which is why 50000 micros read
// 0.05000000074505806 and not 0.05. The comparison is exact, so doing the division in doubles
// would fail here.
TEST(RevenueValues, MicrosBecomeUnitsIn32BitFloats) {
  const std::pair<int64_t, double> cases[] = {
      {50000, 0.05000000074505806},
      {16777217, 16.7772159576416},  // the float conversion already rounds to 16777216
      {1000000, 1.0},
      {123456789, 123.45679473876953},
      {1, 9.999999974752427e-07},
      {2500, 0.0024999999441206455},
      {0, 0.0},
  };
  for (auto [micros, units] : cases) EXPECT_EQ(AdValueInUnits(micros), units) << micros;
}

// Reduces the SDK log to who was called and in what order. Backend events appear under their event
// name, since the call is LogEvent for each of them; other calls appear under the call's name.
// Lines from gamestats are left out.
std::vector<std::string> Order(const std::vector<json>& lines) {
  std::vector<std::string> out;
  for (auto& l : lines)
    if (l["sdk"] != "gamestats")
      out.push_back(l["sdk"].get<std::string>() + " " +
                    (l["call"] == "LogEvent" ? l["args"]["name"] : l["call"]).get<std::string>());
  return out;
}

TEST_F(Revenue, AnAdNetworkImpressionGoesTwiceToTheBackendThenToAttribution) {
  AnalyticsManager& am = Facade();
  am.Revenue_ReportAdmob({50000, "EUR", 3}, "Interstitial");
  Frames(1);
  auto lines = SdkLines();
  lines.erase(lines.begin());  // the facade's game-analytics start
  EXPECT_EQ(Order(lines),
            (std::vector<std::string>{"backend ad_impression", "backend paid_ad_impression",
                                      "attribution TrackAdRevenue"}));
  json params = {{"ad_platform", "Admob"},
                 {"ad_source", "Simple Admob"},
                 {"ad_format", "Admob_Interstitial"},
                 {"value", 0.05000000074505806},
                 {"currency", "EUR"}};
  EXPECT_EQ(lines[0]["args"]["params"], params) << "the ad value's own currency";
  EXPECT_EQ(lines[1]["args"]["params"], params);
  // An ad network value carries no network or unit, so both are sent as null; the mediation record
  // below fills them.
  EXPECT_EQ(lines[2]["args"], (json{{"source", "admob_sdk"},
                                    {"revenue", 0.05000000074505806},
                                    {"currency", "USD"},
                                    {"network", nullptr},
                                    {"unit", nullptr}}));
  EXPECT_EQ(logs, std::vector<std::string>{"EnterAdmob0.05000000074505806"});

  // JSON objects compare equal whatever the order of their keys, so the checks above say nothing
  // about it. The order is checked on the builder's own list.
  std::vector<std::string> names;
  for (auto& p : AdmobImpressionParameters({50000, "EUR", 3}, "Interstitial"))
    names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_format", "value",
                                             "currency"}));
}

TEST_F(Revenue, AMediationImpressionGoesToAttributionFirstThenTwiceToTheBackend) {
  AnalyticsManager& am = Facade();
  sdk::MediationAdInfo info{"unit-7", "INTER", "SomeNetwork", 0.0123};
  // The first argument appears in none of the records; the unit comes from the info.
  am.Revenue_ReportMax("ignored", info);
  Frames(1);
  auto lines = SdkLines();
  lines.erase(lines.begin());  // the facade's game-analytics start
  EXPECT_EQ(Order(lines),
            (std::vector<std::string>{"attribution TrackAdRevenue", "backend ad_impression",
                                      "backend paid_ad_impression"}));
  // The revenue here is already a double in whole units, so 0.0123 arrives without the float
  // rounding seen for micros.
  EXPECT_EQ(lines[0]["args"], (json{{"source", "applovin_max_sdk"},
                                    {"revenue", 0.0123},
                                    {"currency", "USD"},
                                    {"network", "SomeNetwork"},
                                    {"unit", "unit-7"}}));
  json params = {{"ad_platform", "AppLovin"}, {"ad_source", "SomeNetwork"},
                 {"ad_unit_name", "unit-7"},  {"ad_format", "INTER"},
                 {"value", 0.0123},           {"currency", "USD"}};
  EXPECT_EQ(lines[1]["args"]["params"], params);
  EXPECT_EQ(lines[2]["args"]["params"], params);
  // The log shortens the unit identifier to its last four characters: "unit-7" becomes "...it-7".
  // The records sent to the services keep it whole.
  EXPECT_EQ(logs, std::vector<std::string>{
                      "EnterMax[AdInfo adUnitIdentifier: ...it-7, adFormat: INTER, networkName: "
                      "SomeNetwork, revenue: 0.0123]"});
  std::vector<std::string> names;
  for (auto& p : MaxImpressionParameters(info)) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                             "ad_format", "value", "currency"}));
}

TEST_F(Revenue, TheStandAloneAttributionHalfSendsTheSameRecord) {
  auto& first = e.CreateObject("a").AddComponent<AdjustCustomEvent>();
  auto& newest = e.CreateObject("b").AddComponent<AdjustCustomEvent>();
  EXPECT_NE(&first, &newest);
  // The latest component takes over Instance here, the reverse of AnalyticsManager, where the
  // first one stays registered.
  EXPECT_EQ(AdjustCustomEvent::Instance.get(), &newest);
  newest.SendMaxRevEvent("x", {"u", "BANNER", "n", 2});
  Frames(1);
  EXPECT_EQ(Order(SdkLines()), std::vector<std::string>{"attribution TrackAdRevenue"});
  EXPECT_EQ(SdkLines()[0]["args"]["unit"], "u");
  EXPECT_EQ(logs.size(), 1u);
}

// Format and placement as the callers pass them: the ad type and placement reported.
TEST_F(Revenue, RevenueRecordsTakeTheirTypeAndPlacementFromTheFormat) {
  struct Case {
    int32_t format;
    const char* placement;
    const char* adType;
    json reported;
  };
  // Only interstitial and rewarded formats report a placement, in lower case: "Double_Reward"
  // becomes "double_reward". An empty text becomes null even for them, and other formats drop what
  // the caller passed. AppOpen has no ad type of its own and shares "other" with numbers outside
  // the enum, such as 9.
  const Case cases[] = {
      {A::Banner, "Banner", "banner", nullptr},
      {A::MREC, "", "mrec", nullptr},
      {A::Interstitial, "Interstitial", "interstitial", "interstitial"},
      {A::Rewarded, "Double_Reward", "rewarded", "double_reward"},
      {A::Rewarded, "", "rewarded", nullptr},
      {A::AppOpen, "AppOpen", "other", nullptr},
      {A::NativeAd, "Native", "native", nullptr},
      {9, "Interstitial", "other", nullptr},
  };
  for (const Case& c : cases) {
    sdk::MediationAdInfo info{"unit", "FMT", "net", 0.5};
    A::ReportRevenue_Applovin(&info, static_cast<A::AdFormat>(c.format), c.placement);
    // Records pile up over the rows because they share one world, so the last one belongs to this
    // row.
    json args = SdkLines("revenue", "ReportAdRevenue").back()["args"];
    EXPECT_EQ(args, (json{{"amount", 0.5},
                          {"currency", "USD"},
                          {"adType", c.adType},
                          {"network", "net"},
                          {"unitId", "unit"},
                          {"placement", c.reported}}))
        << c.format << " " << c.placement;
  }
}

TEST_F(Revenue, AnAdNetworkRevenueRecordIsInUsdWithTheSameNumber) {
  sdk::AdValue value{16777217, "JPY", 1};
  A::ReportRevenue_Admob(&value, A::Banner, "Collap_Banner", "");
  // Both report functions take a pointer and return without a record when it is null, so only the
  // first call leaves a line.
  A::ReportRevenue_Admob(nullptr, A::Banner, "small_banner", "");
  A::ReportRevenue_Applovin(nullptr, A::Banner, "Banner");
  auto lines = SdkLines("revenue");
  ASSERT_EQ(lines.size(), 1u) << "absent values send nothing";
  // The third argument arrives as the unit and the empty fourth as a null placement. The amount
  // goes through the same float rounding as AdValueInUnits: 16777217 micros become
  // 16.7772159576416.
  EXPECT_EQ(lines[0]["args"], (json{{"amount", 16.7772159576416},
                                    {"currency", "USD"},
                                    {"adType", "banner"},
                                    {"network", "Admob_Native"},
                                    {"unitId", "Collap_Banner"},
                                    {"placement", nullptr}}));
}

TEST(CustomEventJson, EachTextButTheLastOpensAnObject) {
  struct Case {
    std::vector<std::string> texts;
    const char* text;
    json parsed;
  };
  // Each text but the last becomes a key whose value is the rest of the list. "DeviceInfo",
  // "ProcessorCount", "8" therefore gives two nested objects around the string "8", and a single
  // text gives a bare JSON string with no object. Numbers stay strings.
  const Case cases[] = {
      {{"Start"}, R"("Start")", "Start"},
      {{"Level_4", "Start"}, R"({"Level_4":"Start"})", {{"Level_4", "Start"}}},
      {{"DeviceInfo", "ProcessorCount", "8"},
       R"({"DeviceInfo":{"ProcessorCount":"8"}})",
       {{"DeviceInfo", {{"ProcessorCount", "8"}}}}},
      {{"event_1", "event_2", "event_3", "event_4", "event_5"},
       R"({"event_1":{"event_2":{"event_3":{"event_4":"event_5"}}}})",
       {{"event_1", {{"event_2", {{"event_3", {{"event_4", "event_5"}}}}}}}}},
      {{"", ""}, R"({"":""})", {{"", ""}}},
  };
  for (const Case& c : cases) {
    // The exact text fixes the spacing and the closing braces; parsing it as well shows that it is
    // valid JSON with the intended nesting.
    EXPECT_EQ(A::JsonOf(c.texts), c.text);
    EXPECT_EQ(json::parse(A::JsonOf(c.texts)), c.parsed);
  }
  EXPECT_EQ(A::EventNameOf(A::Extras), "Extras");
  EXPECT_EQ(A::EventNameOf(A::GameData), "GameData");
  // A type outside the enum has no name and falls back to its number as text.
  EXPECT_EQ(A::EventNameOf(static_cast<A::AnalyticsType>(7)), "7");
}

TEST_F(Revenue, CustomEventsNeedAtLeastOneText) {
  std::vector<std::string> none;
  // A null list and an empty one are both dropped before anything is sent, so JsonOf is not asked
  // to build JSON from no texts.
  A::ReportCustomEvent(A::GameData, nullptr);
  A::ReportCustomEvent(A::GameData, &none);
  EXPECT_TRUE(SdkLines().empty());
  std::vector<std::string> one = {"solo"};
  A::ReportCustomEvent(A::Extras, &one);
  EXPECT_EQ(SdkLines("revenue", "ReportEvent")[0]["args"],
            (json{{"name", "Extras"}, {"json", "\"solo\""}}));
}

TEST_F(Revenue, TheSampleSenderReportsItsSixEventsWhenItBecomesActive) {
  // No frame is run after this: the six events are sent while the component is being added.
  e.CreateObject("usage").AddComponent<AppmetricaUsage>();
  std::vector<std::string> sent;
  for (auto& l : SdkLines("revenue", "ReportEvent"))
    sent.push_back(l["args"]["name"].get<std::string>() + " " +
                   l["args"]["json"].get<std::string>());
  // Asked of the machine running the test, because the sender reports the real processor count and
  // a fixed number would hold on only some machines.
  std::string cores = std::to_string(std::thread::hardware_concurrency());
  EXPECT_EQ(
      sent,
      (std::vector<std::string>{
          R"(GameData {"Level_4":"Start"})", R"(GameData {"Level_4":"Fail"})",
          R"(GameData {"Level_4":"Complete"})",
          R"(Extras {"DeviceInfo":{"ProcessorCount":")" + cores + "\"}}",
          R"(GameData {"event_1":{"event_2":{"event_3":{"event_4":"event_5"}}}})",
          R"(GameData {"event_1":{"event_2":{"event_3":{"event_4":{"event_5":"event_6"}}}}})"}));
  EXPECT_TRUE(warnings.empty()) << "every text it sends is plain";
}

}  // namespace
