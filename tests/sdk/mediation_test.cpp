/*
 * Checks the mediation SDK's start-up, interstitials, app-open ads and banners through the events
 * it raises and the lines it traces. A test sets the key, starts the SDK and waits before it loads
 * an ad, then waits again before showing it, because outcomes come back as events in later frames.
 * Profile settings choose the load results, display failures, revenue and timings. Tests that need
 * their own settings build an AdWorld and set its profile before starting the SDK, and looped
 * cases build a new one each time so that no SDK state is shared.
 */
#include "engine/sdk/mediation.h"

#include <gtest/gtest.h>

#include "tests/sdk/ad_fixture.h"

using namespace rf;
using namespace rf::sdk;
using nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

// Traces shorten this identifier to its last four characters, which is why the expected lines say
// "...cdef".
const std::string kUnit = "0123456789abcdef";

struct MediationTest : rf::testing::AdFixture {
  // Gives a test an SDK that is ready to load ads, using the profile's defaults. The check is an
  // EXPECT because the fatal ASSERT macros can only be used in functions returning void, so a
  // failed start is reported but the test goes on.
  Mediation& Started() {
    Mediation& m = MediationSdk();
    m.SetSdkKey("key-of-the-test-build-ABCD");
    m.InitializeSdk();
    Seconds(0.5);
    EXPECT_TRUE(m.IsInitialized());
    return m;
  }
};

TEST_F(MediationTest, InitialisationCompletesFramesLaterOrNever) {
  Mediation& m = MediationSdk();
  int done = 0;
  m.OnSdkInitializedEvent += [&] { ++done; };
  m.SetSdkKey("key-of-the-test-build-ABCD");
  m.InitializeSdk();
  EXPECT_EQ(done, 0);  // never inside the call
  Frames(1);
  EXPECT_EQ(done, 0);
  Seconds(0.5);
  EXPECT_EQ(done, 1);
  m.InitializeSdk();  // a second start changes nothing
  Seconds(0.5);
  EXPECT_EQ(done, 1);
  // The key must never reach the trace whole; only its last four characters are kept.
  EXPECT_EQ(SdkCalls("mediation", "SetSdkKey")[0]["args"], (json{{"key", "...ABCD"}}));
}

TEST(MediationInit, NeverCompletesWhenTheProfileSaysSo) {
  rf::testing::AdWorld w;
  w.SetProfile({{"mediation.init", "never"}});
  Mediation& m = MediationSdk();
  int done = 0;
  m.OnSdkInitializedEvent += [&] { ++done; };
  m.SetSdkKey("k");
  m.InitializeSdk();
  // Ten times the half second in which a start normally completes, so a merely slow start would
  // show up as a failure.
  w.Seconds(5);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(m.IsInitialized());
  m.LoadInterstitial(kUnit);  // refused, with a warning, and nothing comes back
  w.Seconds(1);
  EXPECT_EQ(w.Callbacks("mediation"), Strings{});
  // The refused load is the only source of a warning here; the start that never completes is
  // itself silent.
  EXPECT_EQ(w.warnings.size(), 1u);
}

// Each load takes the next entry of the list; the last one repeats. A loaded
// ad is shown and closed before the next load.
TEST(MediationInterstitial, LoadsFollowTheFillListOneLoadAtATime) {
  // The outcomes list also sets how many loads are made. It is longer than the shorter fill lists
  // so that the repeating last entry is seen: "fill,nofill" with three loads gives fill, NoFill,
  // NoFill.
  struct Case {
    const char* fills;
    Strings outcomes;
  };
  const Case cases[] = {
      {"fill", {"fill", "fill", "fill"}},
      {"nofill", {"NoFill", "NoFill", "NoFill"}},
      {"nofill,nofill,fill", {"NoFill", "NoFill", "fill", "fill"}},
      {"fill,nofill", {"fill", "NoFill", "NoFill"}},
  };
  for (const Case& c : cases) {
    // A new world restarts the fill list at its first entry; sharing one would let a case begin
    // where the previous one stopped.
    rf::testing::AdWorld w;
    w.SetProfile({{"mediation.interstitial.load", c.fills}, {"ads.close", "0.5"}});
    Mediation& m = MediationSdk();
    Strings got;
    m.OnInterstitialLoadedEvent +=
        [&](const std::string&, const MediationAdInfo&) { got.push_back("fill"); };
    m.OnInterstitialLoadFailedEvent += [&](const std::string& unit, const MediationErrorInfo& e) {
      EXPECT_EQ(unit, kUnit);
      EXPECT_EQ(e.code, MediationErrorCode::NoFill);
      got.push_back(MediationErrorCodeName(e.code));
    };
    m.SetSdkKey("k");
    m.InitializeSdk();
    w.Seconds(0.5);
    for (size_t i = 0; i < c.outcomes.size(); ++i) {
      m.LoadInterstitial(kUnit);
      w.Seconds(0.5);
      // A ready ad must be used up first, since a load is ignored while one is ready and the list
      // would not advance. The ad closes after 0.5 s, so the one-second wait leaves the screen
      // free for the next round.
      if (m.IsInterstitialReady(kUnit)) {
        m.ShowInterstitial(kUnit);
        w.Seconds(1);
      }
    }
    EXPECT_EQ(got, c.outcomes) << c.fills;
    auto failed = w.SdkLines("mediation", "OnInterstitialLoadFailedEvent");
    // The all-fill case has no failure line, so indexing without this check would read past the
    // end of an empty list.
    if (!failed.empty()) {
      EXPECT_EQ(failed[0]["args"],
                (json{{"adUnit", "...cdef"},
                      {"error", {{"code", "NoFill"}, {"number", 204}, {"message", "No fill"}}}}));
    }
  }
}

TEST_F(MediationTest, ALoadWhileOneIsLoadingOrReadyIsIgnored) {
  Mediation& m = Started();
  int loaded = 0;
  m.OnInterstitialLoadedEvent += [&](const std::string&, const MediationAdInfo&) { ++loaded; };
  m.LoadInterstitial(kUnit);
  // The second request arrives while the first is loading and the third, below, when the ad is
  // ready. Both must be dropped without an event of their own, leaving one loaded event for three
  // calls.
  m.LoadInterstitial(kUnit);
  Seconds(0.5);
  m.LoadInterstitial(kUnit);
  Seconds(0.5);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(SdkCalls("mediation", "LoadInterstitial").size(), 3u);  // every call is traced
}

TEST(MediationInterstitial, AShownAdIsPaidOnceAndClosesAfterTheSetTime) {
  rf::testing::AdWorld w;
  w.SetProfile({{"mediation.revenue", "0.0125"}, {"mediation.network", "Net A"}});
  Mediation& m = MediationSdk();
  std::vector<MediationAdInfo> paid;
  m.OnInterstitialAdRevenuePaidEvent +=
      [&](const std::string&, const MediationAdInfo& info) { paid.push_back(info); };
  m.SetSdkKey("k");
  m.InitializeSdk();
  w.Seconds(0.5);
  m.LoadInterstitial(kUnit);
  w.Seconds(0.5);
  m.ShowInterstitial(kUnit);
  EXPECT_FALSE(m.IsInterstitialReady(kUnit));  // spent by the show
  // The ad is on screen as soon as the show call returns, with no frame in between. The check is
  // fatal because the next line dereferences it.
  ASSERT_TRUE(m.fullScreen());
  EXPECT_EQ(m.fullScreen()->label, "Test ad: interstitial");
  w.Seconds(1.9);  // ads.close defaults to 2 s
  EXPECT_TRUE(m.fullScreen());
  // The two waits bracket the closing time: at 1.9 s the ad is still up, at 2.1 s it is gone.
  w.Seconds(0.2);
  EXPECT_FALSE(m.fullScreen());
  // The order matters to listeners: payment is reported while the ad is displayed, before it is
  // hidden.
  EXPECT_EQ(
      w.Callbacks("mediation"),
      (Strings{"OnSdkInitializedEvent", "OnInterstitialLoadedEvent", "OnInterstitialDisplayedEvent",
               "OnInterstitialAdRevenuePaidEvent", "OnInterstitialHiddenEvent"}));
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].adUnitIdentifier, kUnit);
  EXPECT_EQ(paid[0].adFormat, "INTER");
  EXPECT_EQ(paid[0].networkName, "Net A");
  EXPECT_EQ(paid[0].revenue, 0.0125);
  EXPECT_EQ(
      w.SdkLines("mediation", "OnInterstitialAdRevenuePaidEvent")[0]["args"],
      (json{
          {"adUnit", "...cdef"}, {"format", "INTER"}, {"network", "Net A"}, {"revenue", 0.0125}}));
}

TEST(MediationInterstitial, ShowFailuresComeBackAsDisplayFailures) {
  struct Case {
    const char* display;
    bool load;  // load before showing
    const char* code;
  };
  // The last case sets both causes at once. Readiness is checked first, so an ad that was never
  // loaded reports AdNotReady even when the display is set to fail.
  const Case cases[] = {
      {"fail", true, "AdDisplayFailed"},
      {"ok", false, "AdNotReady"},
      {"fail", false, "AdNotReady"},
  };
  for (const Case& c : cases) {
    rf::testing::AdWorld w;
    w.SetProfile({{"mediation.interstitial.display", c.display}});
    Mediation& m = MediationSdk();
    Strings failures;
    m.OnInterstitialAdFailedToDisplayEvent +=
        [&](const std::string& unit, const MediationErrorInfo& e, const MediationAdInfo& info) {
          EXPECT_EQ(unit, kUnit);
          EXPECT_EQ(info.adFormat, "INTER");
          failures.push_back(MediationErrorCodeName(e.code));
        };
    m.SetSdkKey("k");
    m.InitializeSdk();
    w.Seconds(0.5);
    if (c.load) m.LoadInterstitial(kUnit);
    w.Seconds(0.5);
    m.ShowInterstitial(kUnit);
    EXPECT_TRUE(failures.empty());  // never inside the call
    w.Seconds(3);
    EXPECT_EQ(failures, Strings{c.code}) << c.display << " " << c.load;
    // In the first case the ad had loaded, so this shows that a failed display spends it too; the
    // game has to load again before another try.
    EXPECT_FALSE(m.IsInterstitialReady(kUnit));
    EXPECT_FALSE(m.fullScreen());
    // A failed show ends with the failure event alone. Game code that resumes on the hidden event
    // must therefore also handle the failure, or it would wait forever.
    EXPECT_TRUE(w.SdkLines("mediation", "OnInterstitialHiddenEvent").empty());
    EXPECT_TRUE(w.SdkLines("mediation", "OnInterstitialAdRevenuePaidEvent").empty());
  }
}

TEST_F(MediationTest, WithAWindowThePlayerClosesTheAdOnceTheCountdownIsOver) {
  Mediation& m = Started();
  // With this set, time alone no longer closes the ad; it stays until a close request made after
  // the countdown.
  m.playerCloses = true;
  m.LoadInterstitial(kUnit);
  Seconds(0.5);
  m.ShowInterstitial(kUnit);
  Seconds(1);
  m.CloseFullScreen();  // the countdown still runs: the button does nothing
  // The early press is not remembered: six seconds after the show the ad is still up.
  Seconds(5);
  ASSERT_TRUE(m.fullScreen());
  m.ClickFullScreen();
  m.CloseFullScreen();
  // A close request only takes effect in the next frame, so no hidden event is raised from inside
  // the call.
  EXPECT_TRUE(SdkLines("mediation", "OnInterstitialHiddenEvent").empty());
  Frames(1);
  EXPECT_FALSE(m.fullScreen());
  EXPECT_EQ(SdkLines("mediation", "OnInterstitialClickedEvent").size(), 1u);
  EXPECT_EQ(SdkLines("mediation", "OnInterstitialHiddenEvent").size(), 1u);
}

TEST_F(MediationTest, AnAppOpenAdLoadsShowsIsPaidAndCloses) {
  Mediation& m = Started();
  m.LoadAppOpenAd(kUnit);
  EXPECT_FALSE(m.IsAppOpenAdReady(kUnit));
  Seconds(0.5);
  EXPECT_TRUE(m.IsAppOpenAdReady(kUnit));
  m.ShowAppOpenAd(kUnit);
  ASSERT_TRUE(m.fullScreen());
  EXPECT_EQ(m.fullScreen()->label, "Test ad: app-open");
  // Longer than the default closing time of 2 s, so the whole sequence through the hidden event
  // has finished.
  Seconds(2.5);
  EXPECT_EQ(Callbacks("mediation"),
            (Strings{"OnSdkInitializedEvent", "OnAppOpenAdLoadedEvent", "OnAppOpenAdDisplayedEvent",
                     "OnAppOpenAdRevenuePaidEvent", "OnAppOpenAdHiddenEvent"}));
  // The format name differs from the on-screen label, which spells it "app-open".
  EXPECT_EQ(SdkLines("mediation", "OnAppOpenAdRevenuePaidEvent")[0]["args"]["format"], "APPOPEN");
}

TEST(MediationAppOpen, ANoFillIsReportedAndTheNextLoadFills) {
  rf::testing::AdWorld w;
  // App-open ads have a fill list under their own setting, read like the interstitial one: the
  // first load takes "nofill" and the second takes "fill".
  w.SetProfile({{"mediation.appopen.load", "nofill,fill"}});
  Mediation& m = MediationSdk();
  m.SetSdkKey("k");
  m.InitializeSdk();
  w.Seconds(0.5);
  m.LoadAppOpenAd(kUnit);
  w.Seconds(0.5);
  EXPECT_FALSE(m.IsAppOpenAdReady(kUnit));
  // A failed load must leave the unit free to try again at once, otherwise this call would be
  // ignored as a load already underway.
  m.LoadAppOpenAd(kUnit);
  w.Seconds(0.5);
  EXPECT_TRUE(m.IsAppOpenAdReady(kUnit));
  EXPECT_EQ(
      w.Callbacks("mediation"),
      (Strings{"OnSdkInitializedEvent", "OnAppOpenAdLoadFailedEvent", "OnAppOpenAdLoadedEvent"}));
}

// The banner loads when created and reloads itself; each loaded creative that
// is on screen is one paid impression.
TEST(MediationBanner, ReloadsEveryRefreshAndIsPaidPerSeenCreative) {
  rf::testing::AdWorld w;
  // A one-second refresh makes several reloads fit in a short test. The first load fills, the
  // second does not, and from the third on the last entry repeats.
  w.SetProfile({{"mediation.banner.refresh", "1"}, {"mediation.banner.load", "fill,nofill,fill"}});
  Mediation& m = MediationSdk();
  Strings got;
  m.OnBannerAdLoadedEvent += [&](const std::string&, const MediationAdInfo& i) {
    EXPECT_EQ(i.adFormat, "BANNER");
    got.push_back("loaded");
  };
  m.OnBannerAdLoadFailedEvent +=
      [&](const std::string&, const MediationErrorInfo&) { got.push_back("failed"); };
  m.OnBannerAdRevenuePaidEvent +=
      [&](const std::string&, const MediationAdInfo&) { got.push_back("paid"); };
  m.SetSdkKey("k");
  m.InitializeSdk();
  w.Seconds(0.5);
  m.CreateBanner(kUnit, MediationBannerPosition::BottomCenter);
  m.SetBannerBackgroundColor(kUnit, {0, 0, 0, 1});
  m.SetBannerExtraParameter(kUnit, "adaptive_banner", "true");
  w.Seconds(0.5);
  EXPECT_EQ(got, Strings{"loaded"});  // hidden: not seen, not paid
  EXPECT_FALSE(m.VisibleBanner());
  m.ShowBanner(kUnit);
  // A second show of a visible banner must not count as another impression; the list below would
  // otherwise hold two payments in a row.
  m.ShowBanner(kUnit);  // showing twice is one show
  w.Frames(2);
  ASSERT_TRUE(m.VisibleBanner());
  EXPECT_EQ(m.VisibleBanner()->label, "Test ad: mediation banner");
  w.Seconds(2.7);  // two refreshes: no fill, then fill
  // The first creative is paid only once it is shown. The unfilled refresh adds no payment, and
  // the next fill is paid straight away because the banner is already visible.
  EXPECT_EQ(got, (Strings{"loaded", "paid", "failed", "loaded", "paid"}));
  m.HideBanner(kUnit);
  EXPECT_FALSE(m.VisibleBanner());
  w.Seconds(1.5);  // a reload while hidden is not paid
  // The repeating last entry makes the hidden reload a fill, so "loaded" arrives. A payment would
  // follow it in the list and become the last entry.
  EXPECT_EQ(got.back(), "loaded") << ::testing::PrintToString(got);
  EXPECT_EQ(w.SdkCalls("mediation", "SetBannerExtraParameter")[0]["args"],
            (json{{"adUnit", "...cdef"}, {"key", "adaptive_banner"}, {"value", "true"}}));
}

TEST_F(MediationTest, CreatingABannerAgainReplacesItsReloads) {
  Mediation& m = Started();
  int loads = 0;
  m.OnBannerAdLoadedEvent += [&](const std::string&, const MediationAdInfo&) { ++loads; };
  m.CreateBanner(kUnit, MediationBannerPosition::BottomCenter);
  Seconds(0.1);
  // After 0.1 s the first load has not yet arrived. If it survived the replacement, both loads
  // would complete and the count would be 2.
  m.CreateBanner(kUnit, MediationBannerPosition::BottomCenter);  // the first load is dropped
  Seconds(0.5);
  EXPECT_EQ(loads, 1);
  m.DestroyBanner(kUnit);
  // Destroying must also cancel the pending refresh; a timer left running would raise the count
  // during this long wait.
  Seconds(40);  // no more reloads once destroyed
  EXPECT_EQ(loads, 1);
}

}  // namespace
