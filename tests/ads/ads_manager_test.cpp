/*
 * Runs the mediation ad manager against simulated SDKs in simulated time and checks what it asked
 * of them. A test scripts outcomes such as fills, refreshes and revenue in a profile, creates the
 * manager, runs frames, then reads back the recorded SDK lines, logs, warnings and analytics
 * events. Profile and facade are set up before StartAds, because the first banner and interstitial
 * are requested while it runs. Class-level flags outlive a test, so the world's constructor resets
 * them, and loops over cases build a new world per row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/platform/screen_settings.h"
#include "game/ads/mediation_settings.h"
#include "tests/ads/mediation_fixture.h"

using namespace rf;
using rf::testing::MediationFixture;

namespace {

// The interstitial placements among the analytics events sent.
std::vector<std::string> InterstitialEvents(const std::vector<std::string>& events) {
  std::vector<std::string> out;
  for (auto& e : events)
    if (e.find("ADS_INTER_") != std::string::npos) out.push_back(e);
  return out;
}

// Revenue reports of one ad type.
size_t ReportsOf(const std::vector<nlohmann::json>& reports, const std::string& adType) {
  return std::count_if(reports.begin(), reports.end(),
                       [&](auto& r) { return r["args"]["adType"] == adType; });
}

// The position of the first sdk line of that call or callback; -1 when none.
int IndexOf(const std::vector<nlohmann::json>& lines, const std::string& what) {
  // A line is matched by its call if it has one, otherwise by its cb. Both kinds share one log, so
  // their indexes can be compared to prove order.
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].value("call", lines[i].value("cb", "")) == what) return static_cast<int>(i);
  return -1;
}

TEST_F(MediationFixture, StartUpKeepsTheScreenLitAt60FpsThenStartsTheSdk) {
  Manager();
  EXPECT_EQ(platform::Screen().sleepTimeout, platform::kSleepNever) << "when created";
  EXPECT_EQ(platform::Screen().targetFrameRate, 60);
  Seconds(0.5);
  auto lines = SdkLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0]["call"], "SetSleepTimeout");
  EXPECT_EQ(lines[0]["args"]["seconds"], -1);
  EXPECT_EQ(lines[1]["call"], "SetTargetFrameRate");
  EXPECT_EQ(lines[1]["args"]["fps"], 60);
  EXPECT_EQ(lines[2]["call"], "SetSdkKey");
  EXPECT_EQ(lines[2]["args"]["key"], "...7tVO") << "the key's last four characters only";
  EXPECT_EQ(lines[3]["call"], "InitializeSdk");
  // Initialised: the banner first, then the first interstitial.
  int created = IndexOf(lines, "CreateBanner");
  // A missing CreateBanner gives -1 and fails the ASSERT_GT, since no index is below -1; that
  // keeps lines[created] in range. A missing LoadInterstitial fails the EXPECT_LT.
  int loading = IndexOf(lines, "LoadInterstitial");
  ASSERT_GT(created, IndexOf(lines, "OnSdkInitializedEvent"));
  EXPECT_LT(created, loading);
  EXPECT_EQ(lines[created]["args"]["position"], "bottom");
  EXPECT_EQ(lines[created + 1]["call"], "SetBannerBackgroundColor");
  EXPECT_EQ(lines[created + 1]["args"]["color"], nlohmann::json::array({0, 0, 0, 1}));
  EXPECT_EQ(lines[created + 2]["args"]["key"], "adaptive_banner");
  EXPECT_EQ(lines[created + 2]["args"]["value"], "true");
  EXPECT_FALSE(sdk::MediationSdk().debuggerOpen);
}

TEST_F(MediationFixture, TheDebuggingScreenOpensOnceTheSdkIsUpWhenAsked) {
  // Set after the component exists but before its first frame. At 0.2 s (12 frames) the screen is
  // still closed; by 0.5 s (30 frames) it has opened.
  Manager().DebugEnable = true;
  Seconds(0.2);
  EXPECT_FALSE(sdk::MediationSdk().debuggerOpen);
  Seconds(0.3);
  EXPECT_TRUE(sdk::MediationSdk().debuggerOpen);
}

TEST_F(MediationFixture, FailedLoadsRetryAfter2Then4Then8SecondsAndASuccessResetsTheDelay) {
  // One outcome is used per load: three failures and a fill for the first ad, then a failure and a
  // fill for the ad requested after the close.
  SetProfile({{"mediation.interstitial.load", "nofill,nofill,nofill,fill,nofill,fill"}});
  StartAds();
  Seconds(2 + 4 + 8 + 1);
  ASSERT_TRUE(ads->isInterLoaded);
  EXPECT_EQ(ads->interstitialRetryAttempt, 0);
  ads->ShowInterstitial("next_level_inter");  // closes itself after ads.close (2 s)
  // The ad closes about 2 s in and its replacement fails; the retry follows 2 s later, at roughly
  // 4 s, so 5 s leaves room for the fill.
  Seconds(2.5 + 2 + 0.5);
  auto failed = Times("mediation", "OnInterstitialLoadFailedEvent");
  auto loads = Times("mediation", "LoadInterstitial");
  ASSERT_EQ(failed.size(), 4u);
  ASSERT_EQ(loads.size(), 6u) << "the first, three retries, after the close, one retry";
  // loads[0] is the first request, so loads[i + 1] is the retry after failed[i]. loads[4] is the
  // request after the close and failed[3] its failure. Delays run from the failure, not from the
  // request, and may be off by one frame.
  const double expected[] = {2, 4, 8};
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(loads[i + 1] - failed[i], expected[i], 1.0 / 60) << "retry " << i + 1;
  EXPECT_NEAR(loads[5] - failed[3], 2, 1.0 / 60) << "the load after a success starts over";
  EXPECT_EQ(ads->interstitialRetryAttempt, 0);
  EXPECT_TRUE(ads->isInterLoaded);
  EXPECT_EQ(Occurrences(logs, "Interstitial failed to load with error code: NoFill"), 4);
  EXPECT_EQ(Occurrences(logs, "...4c01InterstitialAdUnitId"), 4) << "never the whole identifier";
}

TEST_F(MediationFixture, ShowingWithoutAReadyAdReportsNothingAndLeavesTheGateAlone) {
  SetProfile({{"mediation.interstitial.load", "nofill"}});
  Facade();
  StartAds();
  // Set after StartAds, whose frames advance the counter. No frame runs from here to the checks,
  // so a change could only come from ShowInterstitial itself.
  gate->AdCountAB = 5;
  gate->IsABTime = true;
  ads->ShowInterstitial("next_level_inter");
  EXPECT_FALSE(ads->isInterLoaded);
  EXPECT_FLOAT_EQ(gate->AdCountAB, 5);
  EXPECT_TRUE(gate->IsABTime);
  EXPECT_TRUE(SdkCalls("mediation", "ShowInterstitial").empty());
  EXPECT_TRUE(InterstitialEvents(SentEvents()).empty());
}

// IsABTime tells the show who asked. When it is set, the show zeroes AdCountAB and clears the
// flag; when it is not, the 7 counted seconds stay for the gate's next check. Both rows send the
// same two events.
TEST(MediationShow, AReadyAdResetsTheGateOnlyWhenTheGateAskedForIt) {
  for (bool gateAsked : {false, true}) {
    SCOPED_TRACE(gateAsked ? "the gate asked" : "shown from elsewhere");
    rf::testing::MediationWorld w;
    w.Facade();
    w.StartAds();
    w.gate->AdCountAB = 7;
    w.gate->IsABTime = gateAsked;
    // The constructor leaves this true, so it is lowered here to prove that the show raises it.
    AdsManager::isInterstialAdPresent = false;
    w.ads->ShowInterstitial("next_level_inter");
    EXPECT_EQ(w.SdkCalls("mediation", "ShowInterstitial").size(), 1u);
    EXPECT_TRUE(AdsManager::isInterstialAdPresent);
    EXPECT_FALSE(w.ads->isInterLoaded);
    EXPECT_FLOAT_EQ(w.gate->AdCountAB, gateAsked ? 0 : 7);
    EXPECT_FALSE(w.gate->IsABTime);
    EXPECT_EQ(InterstitialEvents(w.SentEvents()),
              (std::vector<std::string>{"backend LogEvent ADS_INTER_next_level_inter",
                                        "gamestats DesignEvent ADS_INTER_next_level_inter"}));
  }
}

// Each paid impression reaches the facade and the revenue reporter once, with
// its format and placement.
TEST_F(MediationFixture, EveryPaidImpressionIsReportedOnceToBothReceivers) {
  SetProfile({{"mediation.revenue", "0.25"}, {"mediation.banner.refresh", "5"}});
  Facade();
  StartAds();
  ads->ShowBanner();
  ads->ShowInterstitial("next_level_inter");
  Seconds(12);
  auto reports = SdkCalls("revenue", "ReportAdRevenue");
  auto tracked = SdkCalls("attribution", "TrackAdRevenue");
  // The expected totals come from the SDK's own paid callbacks, so the check holds however many 5
  // s refreshes fit into the 12 s.
  size_t bannerPaid = SdkLines("mediation", "OnBannerAdRevenuePaidEvent").size();
  size_t interPaid = SdkLines("mediation", "OnInterstitialAdRevenuePaidEvent").size();
  ASSERT_GE(bannerPaid, 2u) << "the banner refreshed and was seen again";
  ASSERT_EQ(interPaid, 1u);
  ASSERT_EQ(reports.size(), bannerPaid + interPaid);
  EXPECT_EQ(tracked.size(), reports.size());
  size_t banners = 0, inters = 0;
  // An impression counts only if format and placement fit together, so a report with a wrong
  // placement leaves a sum short. Reading an absent placement from a non-const json yields null,
  // which passes for a banner.
  for (auto& r : reports) {
    EXPECT_DOUBLE_EQ(r["args"]["amount"].get<double>(), 0.25);
    if (r["args"]["adType"] == "banner" && r["args"]["placement"].is_null()) ++banners;
    if (r["args"]["adType"] == "interstitial" && r["args"]["placement"] == "interstitial") ++inters;
  }
  EXPECT_EQ(banners, bannerPaid);
  EXPECT_EQ(inters, interPaid);
}

TEST_F(MediationFixture, WithoutAFacadePaidImpressionsStillReachTheRevenueReporter) {
  StartAds();
  ads->ShowInterstitial("next_level_inter");
  Seconds(1);
  EXPECT_EQ(ReportsOf(SdkCalls("revenue", "ReportAdRevenue"), "interstitial"), 1u);
  EXPECT_TRUE(SdkCalls("attribution", "TrackAdRevenue").empty());
}

TEST_F(MediationFixture, ABannerThatFailsIsCreatedAgainAtOnceAndEveryLoadReArbitrates) {
  SetProfile({{"mediation.banner.load", "nofill,fill"}, {"mediation.banner.refresh", "3"}});
  StartAds();
  Seconds(0.5);
  EXPECT_EQ(SdkCalls("mediation", "CreateBanner").size(), 2u);
  EXPECT_TRUE(ads->IsMaxBannerShowing);
  size_t shows = SdkCalls("mediation", "ShowBanner").size();
  EXPECT_EQ(shows, 1u);
  // Long enough for one 3 s refresh and too short for two, so exactly one more hide and show is
  // expected.
  Seconds(3.5);
  EXPECT_EQ(SdkCalls("mediation", "ShowBanner").size(), 2u) << "the refresh shows it again";
  EXPECT_EQ(SdkCalls("mediation", "HideBanner").size(), 2u) << "each show hides first";
  EXPECT_TRUE(sdk::MediationSdk().VisibleBanner().has_value());
}

TEST_F(MediationFixture, HideBannerHidesTheMediationBannerUntilTheNextShow) {
  StartAds();
  // The banner's first load has already shown it, without a ShowBanner call from the test.
  ASSERT_TRUE(sdk::MediationSdk().VisibleBanner());
  ads->HideBanner();
  EXPECT_FALSE(sdk::MediationSdk().VisibleBanner());
  ads->ShowBanner();
  EXPECT_TRUE(sdk::MediationSdk().VisibleBanner());
}

// A resume that finds isInterstialAdPresent set clears it and logs nothing; one that finds it
// clear logs the line. Showing one of our ads sets it, so coming back from that ad is not taken
// for a return to the app. The fixture starts it set, hence two rounds here.
TEST_F(MediationFixture, OnlyResumesAfterTheFirstWithoutAnAdOfOursSayAnAppOpenCouldShow) {
  Manager();
  Frames(1);
  const std::string line = "AppOpenAd show on pause:";
  e.SetPaused(true);
  e.SetPaused(false);
  EXPECT_EQ(Occurrences(logs, "paused:true"), 1);
  EXPECT_EQ(Occurrences(logs, "paused:false"), 1);
  EXPECT_EQ(Occurrences(logs, line), 0) << "the flag starts set";
  EXPECT_FALSE(AdsManager::isInterstialAdPresent);
  e.SetPaused(true);
  e.SetPaused(false);
  EXPECT_EQ(Occurrences(logs, line), 1);
}

TEST_F(MediationFixture, AppOpenWaitsForTheSecondSessionThenShowsWhenReady) {
  StartAds();
  ads->InitializeAppOpen();
  Seconds(1);
  EXPECT_EQ(Occurrences(logs, "Appopen Loaded"), 1);
  ads->ShowAdIfReady();
  EXPECT_EQ(PlayerPrefs::GetInt("ABTestAppOpen"), 1);
  EXPECT_TRUE(SdkCalls("mediation", "ShowAppOpenAd").empty()) << "not in the first session";
  // Lowered so that the true below comes from the show. The repeated call stands for the second
  // session, as ABTestAppOpen has been 1 since the first.
  AdsManager::isInterstialAdPresent = false;
  ads->ShowAdIfReady();
  EXPECT_EQ(SdkCalls("mediation", "ShowAppOpenAd").size(), 1u);
  EXPECT_TRUE(AdsManager::isInterstialAdPresent);
  Seconds(1);
  EXPECT_EQ(Occurrences(logs, "Appopen Displayed"), 1);
  EXPECT_EQ(SdkCalls("mediation", "LoadAppOpenAd").size(), 2u) << "displayed: the next one loads";
  EXPECT_EQ(ReportsOf(SdkCalls("revenue", "ReportAdRevenue"), "other"), 1u)
      << "the app-open impression, reported as the service's other type";
}

TEST_F(MediationFixture, AnAppOpenThatFailsToLoadIsLoggedAndNotRetried) {
  SetProfile({{"mediation.appopen.load", "nofill"}});
  StartAds();
  ads->InitializeAppOpen();
  // An interstitial would have retried after 2 s, so 5 s without a second load shows that app-open
  // ads have no such retry.
  Seconds(5);
  EXPECT_EQ(Occurrences(logs, "Appopen Loaded Failed"), 1);
  EXPECT_EQ(SdkCalls("mediation", "LoadAppOpenAd").size(), 1u);
}

TEST(MediationSettingsFile, ABadSettingIsNamedWithItsFileAndLeftEmpty) {
  // Valid fields without braces and without interstitialAdUnitId, so a row adds the braces and the
  // one field under test. These fields must stay valid, because each row allows exactly one
  // warning.
  const std::string good =
      R"("sdkKey": "pTyGJMuHbEL31IeL2HPcHyGcFRl1SPnXNYvMIHa_2o76umfXfKm_r5kJP1VrT-1FJors_6ILi8IHn5kxsC7tVO",
         "rewardedAdUnitId": "7d1e8a4c013f9c02", "bannerAdUnitId": "c2b7d1e8a4c03f03",
         "mrecAdUnitId": "8a4c013f9c2b7d04", "appOpenAdUnitId": "e8a4c013f9c2b705")";
  struct Case {
    const char* name;
    std::string file;  // empty: no file
    const char* error;
  };
  // The first two rows fail the file as a whole; the others name the field. Upper case is
  // rejected, not converted, and 12 fails because it is a number and not a text.
  const Case cases[] = {
      {"no file", "", "settings/mediation.json: cannot be read; mediation ads are off"},
      {"not JSON", "{", "settings/mediation.json: not a JSON object; mediation ads are off"},
      {"missing", "{" + good + "}", "settings/mediation.json: missing \"interstitialAdUnitId\""},
      {"upper case", "{" + good + R"(, "interstitialAdUnitId": "3F9C2B7D1E8A4C01"})",
       "\"interstitialAdUnitId\" must be a text of 16 lowercase hexadecimal digits"},
      {"too short", "{" + good + R"(, "interstitialAdUnitId": "3f9c"})",
       "\"interstitialAdUnitId\" must be a text of 16 lowercase hexadecimal digits"},
      {"a number", "{" + good + R"(, "interstitialAdUnitId": 12})",
       "\"interstitialAdUnitId\" must be a text of 16 lowercase hexadecimal digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rf::testing::MediationWorld w;
    w.e.contentDir = w.dir / "content";
    std::filesystem::create_directories(w.dir / "content/settings");
    // The temporary stream closes at the end of the statement, so the text is written out before
    // LoadMediationSettings reads it.
    if (!c.file.empty()) std::ofstream(w.dir / "content/settings/mediation.json") << c.file;
    MediationSettings s = LoadMediationSettings();
    EXPECT_TRUE(s.interstitialAdUnitId.empty());
    ASSERT_EQ(w.warnings.size(), 1u);
    EXPECT_NE(w.warnings[0].find(c.error), std::string::npos) << w.warnings[0];
    EXPECT_EQ(w.warnings[0].find("3f9c"), std::string::npos) << "never the value";
  }
}

// A key has 86 characters, '-' and '_' included: 43 + 43 passes, 85 is one short, and 85 plus '!'
// has the length but a character that is not allowed. An ad unit has 16 digits from 0 to f, so a
// final 'g' fails, as do 15 digits.
TEST(MediationSettingsFile, FormsOfTheKeyAndTheAdUnits) {
  EXPECT_TRUE(IsMediationSdkKey(std::string(86, 'a')));
  EXPECT_TRUE(IsMediationSdkKey(std::string(43, '-') + std::string(43, '_')));
  EXPECT_FALSE(IsMediationSdkKey(std::string(85, 'a')));
  EXPECT_FALSE(IsMediationSdkKey(std::string(85, 'a') + "!"));
  EXPECT_TRUE(IsMediationAdUnitId("0123456789abcdef"));
  EXPECT_FALSE(IsMediationAdUnitId("0123456789abcdeg"));
  EXPECT_FALSE(IsMediationAdUnitId("0123456789abcde"));
}

// An ad unit the settings could not give is left out: no load with an empty
// identifier, no banner, and the interstitial never counts as ready.
TEST_F(MediationFixture, WithoutAdUnitsTheManagerAsksTheSdkForNothing) {
  e.contentDir = dir / "no-content";
  StartAds();
  EXPECT_TRUE(SdkCalls("mediation", "CreateBanner").empty());
  EXPECT_TRUE(SdkCalls("mediation", "LoadInterstitial").empty());
  EXPECT_FALSE(ads->CheckInterstitialAdReady());
  ads->ShowBanner();
  ads->ShowInterstitial("next_level_inter");
  EXPECT_TRUE(SdkCalls("mediation", "ShowBanner").empty());
  EXPECT_TRUE(SdkCalls("mediation", "ShowInterstitial").empty());
}

}  // namespace
