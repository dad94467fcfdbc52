#include <gtest/gtest.h>

#include <functional>

#include "game/flow/global_constant.h"
#include "tests/ads/ad_mob_fixture.h"

using namespace rf;
using nlohmann::json;
using World = rf::testing::AdMobWorld;

constexpr const char* kPlenty = "1073741824";  // free memory: a GB

namespace {

// What one return to the game does, after the start-up's first second.
TEST(AppOpenOnReturn, ShowsAHeldAdOnlyWhenEveryRuleAllows) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> profile;
    bool backendUp;
    std::function<void(World&, AdMob&)> before;  // before the app leaves
    // Both counts cover the whole run, start-up included. In the first row the start-up loads one
    // ad and the return shows it; the check comes three frames later, before the ad closes and
    // asks for another, so loads stays 1.
    size_t shows, loads;
    int marker;  // the stored "ABTestAppOpen" afterwards
  };
  const auto none = [](World&, AdMob&) {};
  const std::vector<Case> cases = {
      {"held ad, marker stored: shown", {}, true, none, 1, 1, 1},
      {"marker never stored (the SDK never started): not shown, marker stored",
       {{"adnetwork.init", "never"}},
       true,
       none,
       0,
       0,
       1},
      {"collapsible banner open: nothing shown or requested",
       {},
       true,
       [](World& w, AdMob& m) {
         // The start-up's banner finished loading during the first second, so this show opens it
         // at once instead of requesting another.
         m.ShowCollapsibleBanner();
         w.Frames(1);
       },
       0,
       1,
       1},
      {"switch off: not shown even though one is held",
       {},
       true,
       [](World&, AdMob&) { GlobalConstant::isAppOpen = false; },
       0,
       1,
       1},
      {"the load failed: requested again, nothing shown",
       {{"adnetwork.appopen.load", "nofill"}},
       true,
       none,
       0,
       2,
       1},
      {"backend not up at start: the return requests it",
       {},
       false,
       [](World& w, AdMob&) { w.Bootstrap().firebaseInitialized = true; },
       0,
       1,
       1},
      {"marker cleared meanwhile: not shown, stored again",
       {},
       true,
       [](World&, AdMob&) { PlayerPrefs::SetInt("ABTestAppOpen", 0); },
       0,
       1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    AdMob& m = w.Start(c.profile, c.backendUp);
    w.Seconds(1);
    c.before(w, m);
    w.Background();
    w.Foreground();
    EXPECT_EQ(w.SdkCalls("adnetwork", "ShowAppOpenAd").size(), c.shows);
    EXPECT_EQ(w.SdkCalls("adnetwork", "LoadAppOpenAd").size(), c.loads);
    // The marker ends at 1 in every row: a return that finds it missing stores it in place of
    // showing, so a held ad waits for a later return.
    EXPECT_EQ(PlayerPrefs::GetInt("ABTestAppOpen", 0), c.marker);
    EXPECT_EQ(w.Logged("App State is Background"), 1u);
    EXPECT_EQ(w.Logged("App State is Foreground"), 1u);
  }
}

TEST(AppOpenOnReturn, NothingHappensWhileARequestIsInFlight) {
  World w;
  AdMob& m = w.Start();
  w.Seconds(0.4);  // the SDK is up, the app-open ad still loading
  ASSERT_TRUE(m.isRequesting);
  w.Background();
  w.Foreground();
  EXPECT_EQ(w.SdkCalls("adnetwork", "LoadAppOpenAd").size(), 1u);
  EXPECT_TRUE(w.SdkCalls("adnetwork", "ShowAppOpenAd").empty());
}

TEST(AppOpenOnReturn, ClosingTheAdRequestsTheNextAndTheNextReturnShowsIt) {
  World w;
  AdMob& m = w.Start();
  w.Seconds(1);
  w.Background();
  w.Foreground();
  w.Seconds(3);  // closed after ads.close seconds
  // The mark is not cleared by the close, and it is shared: interstitials and rewarded ads raise
  // it as well.
  EXPECT_TRUE(m.isInterstialAdPresent);
  EXPECT_EQ(w.SdkCalls("adnetwork", "LoadAppOpenAd").size(), 2u);
  EXPECT_EQ(w.SdkLines("adnetwork", "OnAdPaid").size(), 1u);
  w.Background();
  w.Foreground();
  EXPECT_EQ(w.SdkCalls("adnetwork", "ShowAppOpenAd").size(), 2u);
}

TEST(AppOpenOnReturn, AShowThatFailsLeavesTheAdHeldAndClearsTheMark) {
  World w;
  AdMob& m = w.Start({{"device.availMem", kPlenty}});
  m.ShowInterstitial();  // requests one
  w.Seconds(1);
  // The interstitial is still on screen when the app returns, which makes the app-open show fail;
  // it closes by itself within seconds, so no longer wait may stand between here and the return.
  m.ShowInterstitial();  // on screen for ads.close seconds
  w.Frames(1);
  w.Background();
  w.Foreground();
  EXPECT_EQ(w.SdkLines("adnetwork", "OnAdFullScreenContentFailed").size(), 1u);
  EXPECT_FALSE(m.isInterstialAdPresent);
  EXPECT_NE(m.appOpenAd, nullptr);
}

TEST(AppOpenOnReturn, ASecondShowAttemptOnTheSameAdDoesNotDoubleItsHandling) {
  World w;
  AdMob& m = w.Start();
  w.Facade();
  w.Seconds(1);
  // Clearing the marker splits the two calls: the first stores it and stops, the second shows.
  // Handlers attached on both attempts would answer one close with two requests, giving 3 loads in
  // place of 2, and report the impression twice.
  PlayerPrefs::SetInt("ABTestAppOpen", 0);
  m.ShowAppOpenAd();  // stores the marker, shows nothing
  m.ShowAppOpenAd();
  w.Seconds(3);
  EXPECT_EQ(w.SdkCalls("adnetwork", "ShowAppOpenAd").size(), 1u);
  EXPECT_EQ(w.SdkCalls("adnetwork", "LoadAppOpenAd").size(), 2u) << "one request after the close";
  EXPECT_EQ(w.SdkCalls("revenue", "ReportAdRevenue").size(), 1u) << "one report per impression";
}

TEST(AppOpenAd, IsNeverAvailableByExpiryAndIsDestroyedOnRequest) {
  World w;
  AdMob& m = w.Start();
  w.Seconds(1);
  ASSERT_NE(m.appOpenAd, nullptr);
  EXPECT_FALSE(m.IsAppOpenAdAvailable()) << "the expiry time is never stamped";
  m.DestroyAppOpenAd();
  EXPECT_EQ(m.appOpenAd, nullptr);
  EXPECT_EQ(w.SdkCalls("adnetwork", "DestroyAd").size(), 1u);
}

TEST(AdNetworkInterstitial, TheMemoryGateDecidesEveryRequestAndShow) {
  struct Case {
    const char* name;
    const char* availMem;  // bytes
    size_t loads, shows;
  };
  // The limit is 300 x 1048576 = 314572800 bytes and the comparison is strict: that exact value is
  // refused, while 301 x 1048576 = 315621376 passes.
  const std::vector<Case> cases = {
      {"plenty: the first call requests, the second shows", kPlenty, 1, 1},
      {"exactly 300 MB: nothing at all", "314572800", 0, 0},
      {"one MB more: allowed", "315621376", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    AdMob& m = w.Start({{"adnetwork.init", "never"}, {"device.availMem", c.availMem}});
    m.ShowInterstitial();
    w.Seconds(1);
    EXPECT_EQ(w.SdkCalls("adnetwork", "LoadInterstitialAd").size(), c.loads);
    m.ShowInterstitial();
    w.Frames(1);
    EXPECT_EQ(w.SdkCalls("adnetwork", "ShowInterstitialAd").size(), c.shows);
    // A refused call measures once, giving 2 for two calls. When allowed, the first call measures
    // for the show and again for the request it makes, and the second only for the show: 3 in all.
    EXPECT_EQ(w.SdkCalls("device", "GetMemoryInfo").size(), c.loads ? 3u : 2u)
        << "measured afresh at every call";
  }
}

TEST(AdNetworkInterstitial, ClosingItRequestsTheNextAndHidesAVisibleBigBanner) {
  World w;
  AdMob& m = w.Start({{"adnetwork.init", "never"}, {"device.availMem", kPlenty}});
  m.RequestBigBanner();
  m.ShowInterstitial();
  w.Seconds(1);
  m.ShowBigbanner();
  m.ShowInterstitial();
  EXPECT_TRUE(m.isInterstialAdPresent);
  w.Seconds(3);
  EXPECT_FALSE(m.IsBigBannerEnable);
  EXPECT_TRUE(w.VisibleLabels().empty());
  EXPECT_EQ(w.SdkCalls("adnetwork", "LoadInterstitialAd").size(), 2u);
  m.DestroyInterstitialAd();
  EXPECT_NE(m.interstitialAd, nullptr) << "the field keeps the destroyed handle";
}

TEST(AdNetworkInterstitial, AFailedLoadIsNotRetriedUntilTheNextShow) {
  World w;
  AdMob& m = w.Start({{"adnetwork.init", "never"},
                      {"adnetwork.interstitial.load", "nofill"},
                      {"device.availMem", kPlenty}});
  m.ShowInterstitial();
  // A load takes less than a second here, so two seconds without another request show that nothing
  // retries by itself; the next show makes the request.
  w.Seconds(2);
  EXPECT_EQ(w.SdkCalls("adnetwork", "LoadInterstitialAd").size(), 1u);
  m.ShowInterstitial();
  EXPECT_EQ(w.SdkCalls("adnetwork", "LoadInterstitialAd").size(), 2u);
}

TEST(RewardedAd, RequestedByTheFirstShowShownByTheSecondAndRequestedAgainAfterTheClose) {
  struct Case {
    const char* name;
    bool switchOn;
    size_t loads, shows;
    bool rewarded;
  };
  const std::vector<Case> cases = {
      {"switch on", true, 2, 1, true},
      {"switch off: nothing requested", false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    AdMob& m = w.Start({{"adnetwork.init", "never"}});
    // With the switch on, the first show loads, the second displays, and the three seconds cover
    // the close and the request after it: 2 loads for 1 show. Switched off, neither call loads or
    // shows anything, and no reward is reported.
    GlobalConstant::isRewarded = c.switchOn;
    m.ShowRewardedAdmob();
    w.Seconds(1);
    m.ShowRewardedAdmob();
    w.Seconds(3);
    EXPECT_EQ(w.SdkCalls("adnetwork", "LoadRewardedAd").size(), c.loads);
    EXPECT_EQ(w.SdkCalls("adnetwork", "ShowRewardedAd").size(), c.shows);
    EXPECT_EQ(w.SdkLines("adnetwork", "OnUserEarnedReward").size(), c.shows);
    EXPECT_EQ(m.isInterstialAdPresent, c.rewarded);
  }
}

TEST(AdInspector, OpensAndClosesByItselfHeadless) {
  World w;
  AdMob& m = w.Start({{"adnetwork.init", "never"}});
  m.OpenAdInspector();
  EXPECT_TRUE(w.Net().inspectorOpen());
  w.Seconds(3);
  EXPECT_FALSE(w.Net().inspectorOpen());
  EXPECT_EQ(w.SdkLines("adnetwork", "OnAdInspectorClosed").size(), 1u);
}

// Every paid impression reaches the facade and the revenue-analytics SDK.
TEST(AdNetworkRevenue, EachFormatReportsItsPaidValueUnderItsOwnNames) {
  struct Case {
    const char* name;
    std::function<void(World&, AdMob&)> show;
    const char* adFormat;  // the backend's "ad_format"
    const char* unitId;
    const char* adType;  // the revenue SDK's
    bool bannerLog;
  };
  const std::vector<Case> cases = {
      {"standard banner", [](World&, AdMob& m) { m.ShowBanner(); }, "Admob_Banner", "small_banner",
       "banner", true},
      {"collapsible banner", [](World&, AdMob& m) { m.ShowCollapsibleBanner(); },
       "Admob_Collap_Banner", "Collap_Banner", "banner", true},
      {"big banner",
       [](World& w, AdMob& m) {
         m.RequestBigBanner();
         w.Seconds(1);
         m.ShowBigbanner();
       },
       "Admob_BigBanner", "Big_Banner", "mrec", true},
      {"app-open",
       [](World& w, AdMob&) {
         w.Background();
         w.Foreground();
       },
       "Admob_AppOpen", "App_Open", "other", false},
      {"interstitial",
       [](World& w, AdMob& m) {
         m.ShowInterstitial();
         w.Seconds(1);
         m.ShowInterstitial();
       },
       "Admob_Interstitial", "interstitial", "interstitial", false},
      {"rewarded",
       [](World& w, AdMob& m) {
         m.ShowRewardedAdmob();
         w.Seconds(1);
         m.ShowRewardedAdmob();
       },
       "Admob_Rewarded", "rewarded", "rewarded", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    // The SDK's start-up is not held off here, because the collapsible and app-open rows show the
    // ads that it loads.
    AdMob& m = w.Start({{"adnetwork.paid.micros", "1234567"},
                        {"adnetwork.paid.currency", "EUR"},
                        {"device.availMem", kPlenty}});
    // The facade must exist before the impression is paid: the ad_impression event goes through
    // it, and the test after this one sees no backend event without it.
    w.Facade();
    w.Seconds(1);
    c.show(w, m);
    w.Seconds(1);
    auto reports = w.SdkCalls("revenue", "ReportAdRevenue");
    // Exactly one report also means that the collapsible banner, loaded but hidden since start-up,
    // reports nothing until shown. ASSERT stops the case here, since the next line reads the first
    // entry.
    ASSERT_EQ(reports.size(), 1u);
    // Json numbers compare exactly, so the expected amount comes from AdValueInUnits, not from a
    // rounded decimal.
    EXPECT_EQ(reports[0]["args"], (json{{"amount", AdValueInUnits(1234567)},
                                        {"currency", "USD"},
                                        {"adType", c.adType},
                                        {"network", "Admob_Native"},
                                        {"unitId", c.unitId},
                                        {"placement", nullptr}}));
    std::vector<json> impressions;
    for (auto& l : w.SdkCalls("backend", "LogEvent"))
      if (l["args"]["name"] == "ad_impression") impressions.push_back(l);
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0]["args"]["params"]["ad_format"], c.adFormat);
    EXPECT_EQ(impressions[0]["args"]["params"]["currency"], "EUR");
    EXPECT_EQ(w.Logged("Banner view paid 1234567 EUR."), c.bannerLog ? 1u : 0u);
  }
}

TEST(AdNetworkRevenue, WithoutAFacadeOnlyTheRevenueSdkHearsOfIt) {
  World w;
  AdMob& m = w.Start({{"adnetwork.init", "never"}});
  m.ShowBanner();
  w.Seconds(1);
  // The banner's report reaches the revenue SDK directly, not by way of the facade.
  EXPECT_EQ(w.SdkCalls("revenue", "ReportAdRevenue").size(), 1u);
  EXPECT_TRUE(w.SdkCalls("backend", "LogEvent").empty());
}

}  // namespace
