#include "engine/sdk/ad_network.h"

#include <gtest/gtest.h>

#include "tests/sdk/ad_fixture.h"

using namespace rf;
using namespace rf::sdk;
using nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

using AdNetworkTest = rf::testing::AdFixture;

// The extra entry is what makes a request collapsible; with an empty AdRequest the same banner
// size loads as a plain banner.
AdRequest Collapsible() { return {{{"collapsible", "bottom"}}}; }

TEST_F(AdNetworkTest, AppliesItsRequestConfigurationShowingOnlyIdTails) {
  RequestConfiguration config;
  config.testDeviceIds = {"0123456789ABCDEF0123456789ABCDEF"};
  AdNetworkSdk().SetRequestConfiguration(config);
  // An id reaches the trace only as its last four characters, and childDirected appears as -1 when
  // the test leaves it unset.
  EXPECT_EQ(SdkCalls("adnetwork", "SetRequestConfiguration")[0]["args"],
            (json{{"childDirected", -1}, {"testDevices", {"...CDEF"}}}));
}

// A banner of each kind follows its own fill list, one load at a time.
TEST(AdNetworkBanners, EachKindFollowsItsFillList) {
  // Size and request together decide which fill list applies: the two full-width banners differ
  // only in the collapsible extra, and the medium rectangle has a list of its own.
  struct Case {
    const char* key;
    AdSize size;
    bool collapsible;
    // Each load uses up one entry and the last entry repeats: "nofill,nofill,fill" over four loads
    // gives failed, failed, loaded, loaded, and "fill,nofill" over three gives loaded, failed,
    // failed.
    const char* fills;
    Strings outcomes;
  };
  const Case cases[] = {
      {"adnetwork.collapsible.load",
       AdSize::AnchoredAdaptive(AdSize::kFullWidth),
       true,
       "nofill,nofill,fill",
       {"failed", "failed", "loaded", "loaded"}},
      {"adnetwork.banner.load",
       AdSize::AnchoredAdaptive(AdSize::kFullWidth),
       false,
       "nofill",
       {"failed", "failed"}},
      {"adnetwork.bigbanner.load",
       AdSize::MediumRectangle(),
       false,
       "fill,nofill",
       {"loaded", "failed", "failed"}},
  };
  for (const Case& c : cases) {
    // A new world for each case, so the fill list starts from its first entry and the trace holds
    // this case's loads only.
    rf::testing::AdWorld w;
    w.SetProfile({{c.key, c.fills}});
    auto banner = AdNetworkSdk().CreateBanner("unit-1234", c.size, AdPosition::Bottom);
    Strings got;
    banner->OnBannerAdLoaded += [&] { got.push_back("loaded"); };
    banner->OnBannerAdLoadFailed += [&](const AdError& e) {
      EXPECT_EQ(e.code, AdErrorCode::NoFill);
      got.push_back("failed");
    };
    for (size_t i = 0; i < c.outcomes.size(); ++i) {
      banner->LoadAd(c.collapsible ? Collapsible() : AdRequest{});
      EXPECT_EQ(got.size(), i);  // never inside the call
      // Half a second is enough for the answer to arrive, so the next load does not outdate this
      // one.
      w.Seconds(0.5);
    }
    EXPECT_EQ(got, c.outcomes) << c.key;
    auto loads = w.SdkCalls("adnetwork", "LoadBanner");
    // A plain request is traced with an empty object for its extras, not with the field left out.
    json extras = c.collapsible ? json{{"collapsible", "bottom"}} : json::object();
    EXPECT_EQ(loads[0]["args"]["extras"], extras);
    EXPECT_EQ(loads[0]["args"]["adUnit"], "...1234");
  }
}

TEST_F(AdNetworkTest, ABannerShownWithAnAdIsOneImpressionPaidOnce) {
  auto banner = AdNetworkSdk().CreateBanner("u", AdSize::AnchoredAdaptive(-1), AdPosition::Bottom);
  std::vector<AdValue> paid;
  banner->OnAdPaid += [&](const AdValue& v) { paid.push_back(v); };
  banner->LoadAd({});
  banner->Hide();  // loads hidden
  Seconds(0.5);
  // The ad has loaded by now, but a hidden banner makes no impression and earns nothing.
  EXPECT_TRUE(paid.empty());
  EXPECT_TRUE(AdNetworkSdk().VisibleBanners().empty());
  banner->Show();
  // Showing a visible banner again must not count as a second impression.
  banner->Show();
  Seconds(0.2);
  ASSERT_EQ(paid.size(), 1u);
  // Micros are millionths of the currency unit, so this is 0.05 USD.
  EXPECT_EQ(paid[0].valueMicros, 50000);
  EXPECT_EQ(paid[0].currencyCode, "USD");
  ASSERT_EQ(AdNetworkSdk().VisibleBanners().size(), 1u);
  EXPECT_EQ(AdNetworkSdk().VisibleBanners()[0].label, "Test ad: banner");
  banner->Destroy();
  EXPECT_TRUE(AdNetworkSdk().VisibleBanners().empty());
  EXPECT_EQ(Callbacks("adnetwork"),
            (Strings{"OnBannerAdLoaded", "OnAdImpressionRecorded", "OnAdPaid"}));
}

TEST(AdNetworkBanners, PaidValuesAndTheCollapsibleImpressionFollowTheProfile) {
  struct Case {
    const char* impression;
    Strings callbacks;
  };
  const Case cases[] = {
      {"yes", {"OnBannerAdLoaded", "OnAdImpressionRecorded", "OnAdPaid"}},
      {"no", {"OnBannerAdLoaded"}},
  };
  for (const Case& c : cases) {
    rf::testing::AdWorld w;
    // With the impression set to "no" the payment stays away too, as it only follows an
    // impression.
    w.SetProfile({{"adnetwork.collapsible.impression", c.impression},
                  {"adnetwork.paid.micros", "1234567"},
                  {"adnetwork.paid.currency", "EUR"}});
    auto banner =
        AdNetworkSdk().CreateBanner("u", AdSize::AnchoredAdaptive(-1), AdPosition::Bottom);
    banner->LoadAd(Collapsible());
    w.Seconds(0.5);
    EXPECT_EQ(w.Callbacks("adnetwork"), c.callbacks) << c.impression;
    auto paid = w.SdkLines("adnetwork", "OnAdPaid");
    // Only the "yes" case has a payment line to compare; there 1234567 micros stand for 1.234567
    // EUR.
    if (!paid.empty()) {
      EXPECT_EQ(
          paid[0]["args"],
          (json{{"banner", 1}, {"kind", "collapsible"}, {"micros", 1234567}, {"currency", "EUR"}}));
    }
  }
}

TEST_F(AdNetworkTest, ACollapsibleBannerOpensOverTheGameAndClosesAgain) {
  auto banner = AdNetworkSdk().CreateBanner("u", AdSize::AnchoredAdaptive(-1), AdPosition::Bottom);
  Strings got;
  banner->OnAdFullScreenContentOpened += [&] { got.push_back("opened"); };
  banner->OnAdFullScreenContentClosed += [&] { got.push_back("closed"); };
  // Expanding before an ad has arrived does nothing, and it is not remembered: no "opened" event
  // comes from it.
  banner->Expand();  // nothing loaded yet
  banner->LoadAd(Collapsible());
  Seconds(0.5);
  banner->Expand();
  // The second call finds the banner already open and raises no event; the same holds for the
  // second Collapse.
  banner->Expand();
  ASSERT_EQ(AdNetworkSdk().VisibleBanners().size(), 1u);
  EXPECT_TRUE(AdNetworkSdk().VisibleBanners()[0].expanded);
  EXPECT_EQ(AdNetworkSdk().VisibleBanners()[0].label, "Test ad: collapsible banner");
  banner->Collapse();
  banner->Collapse();
  EXPECT_EQ(got, (Strings{"opened", "closed"}));
  auto plain = AdNetworkSdk().CreateBanner("u", AdSize::AnchoredAdaptive(-1), AdPosition::Bottom);
  plain->LoadAd({});
  Seconds(0.5);
  plain->Expand();  // only a collapsible banner expands
  // The count of 1 is the first banner's opening, so the plain one added none.
  EXPECT_EQ(SdkLines("adnetwork", "OnAdFullScreenContentOpened").size(), 1u);
}

TEST_F(AdNetworkTest, ALoadOutdatedByANewOneOrADestroyNeverArrives) {
  auto banner = AdNetworkSdk().CreateBanner("u", AdSize::Banner(), AdPosition::Bottom);
  int loaded = 0;
  banner->OnBannerAdLoaded += [&] { ++loaded; };
  banner->LoadAd({});
  // 0.1 s is shorter than the load delay, so the first load is still pending when the second
  // replaces it. Only the second one reports, which leaves the count at 1.
  Seconds(0.1);
  banner->LoadAd({});
  Seconds(0.5);
  EXPECT_EQ(loaded, 1);
  banner->LoadAd({});
  // Destroying the banner drops the pending load, so the count does not rise.
  banner->Destroy();
  Seconds(0.5);
  EXPECT_EQ(loaded, 1);
  banner.reset();  // the game lets go: the SDK keeps nothing alive
  Seconds(0.5);
  EXPECT_TRUE(AdNetworkSdk().Banners().empty());
}

// Holds the outcome of one load: an ad, or the error that came in its place. The number of calls
// lets a test check that the callback ran exactly once.
struct Loaded {
  std::shared_ptr<FullScreenAd> ad;
  std::optional<AdError> error;
  int calls = 0;
};

// The returned callback keeps a reference to out, so out has to live until the answer has arrived;
// the tests declare it before the load and run the frames in the same scope.
FullScreenLoaded Into(Loaded& out) {
  return [&out](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
    out.ad = std::move(ad);
    out.error = e;
    ++out.calls;
  };
}

// Returns before the load is answered; out is filled in during a later frame.
void LoadFormat(FullScreenFormat f, Loaded& out) {
  AdNetwork& sdk = AdNetworkSdk();
  if (f == FullScreenFormat::AppOpen) sdk.LoadAppOpenAd("unit-aaaa", {}, Into(out));
  if (f == FullScreenFormat::Interstitial) sdk.LoadInterstitialAd("unit-bbbb", {}, Into(out));
  if (f == FullScreenFormat::Rewarded) sdk.LoadRewardedAd("unit-cccc", {}, Into(out));
}

// Each full-screen format: its fill list, one callback per load, the ad
// shown once, paid once, closed after ads.close seconds headless.
TEST(AdNetworkFullScreen, EachFormatLoadsShowsIsPaidAndCloses) {
  struct Case {
    FullScreenFormat format;
    const char* key;
    const char* label;
  };
  const Case cases[] = {
      {FullScreenFormat::AppOpen, "adnetwork.appopen.load", "Test ad: app-open"},
      {FullScreenFormat::Interstitial, "adnetwork.interstitial.load", "Test ad: interstitial"},
      {FullScreenFormat::Rewarded, "adnetwork.rewarded.load", "Test ad: rewarded"},
  };
  for (const Case& c : cases) {
    rf::testing::AdWorld w;
    // The first load fails and the second succeeds. An ad closes itself one second after it is
    // shown.
    w.SetProfile({{c.key, "nofill,fill"}, {"ads.close", "1"}});
    Loaded first, second;
    LoadFormat(c.format, first);
    w.Seconds(0.5);
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(first.ad);
    // A fatal check, because the error is read on the next line.
    ASSERT_TRUE(first.error);
    EXPECT_EQ(first.error->code, AdErrorCode::NoFill);
    LoadFormat(c.format, second);
    w.Seconds(0.5);
    ASSERT_TRUE(second.ad) << c.key;
    FullScreenAd& ad = *second.ad;
    Strings got;
    ad.OnAdFullScreenContentOpened += [&] { got.push_back("opened"); };
    ad.OnAdImpressionRecorded += [&] { got.push_back("impression"); };
    ad.OnAdPaid += [&](const AdValue&) { got.push_back("paid"); };
    ad.OnAdFullScreenContentClosed += [&] { got.push_back("closed"); };
    EXPECT_TRUE(ad.CanShowAd());
    int rewards = 0;
    // Only a rewarded ad is given a reward callback, so the reward count must end at 1 for that
    // format and 0 for the others.
    if (c.format == FullScreenFormat::Rewarded)
      ad.Show([&](Reward) { ++rewards; });
    else
      ad.Show();
    // An ad can be shown once, and it counts as used as soon as Show is called, before a frame has
    // run.
    EXPECT_FALSE(ad.CanShowAd());
    ASSERT_TRUE(AdNetworkSdk().fullScreen());
    EXPECT_EQ(AdNetworkSdk().fullScreen()->label, c.label);
    w.Seconds(0.5);
    EXPECT_EQ(got, (Strings{"opened", "impression", "paid"}));
    // 0.5 + 0.7 = 1.2 s since Show, past the one-second close; the check before it fell at 0.5 s,
    // when "closed" had to be absent still.
    w.Seconds(0.7);
    EXPECT_EQ(got.back(), "closed");
    EXPECT_FALSE(AdNetworkSdk().fullScreen());
    EXPECT_EQ(rewards, c.format == FullScreenFormat::Rewarded ? 1 : 0);
    // The load that found no fill is traced as a call too, hence two.
    EXPECT_EQ(
        w.SdkCalls("adnetwork", std::string("Load") + FullScreenFormatName(c.format) + "Ad").size(),
        2u);
  }
}

TEST_F(AdNetworkTest, AnAdShownTwiceOrDestroyedFailsToShow) {
  Loaded a, b;
  LoadFormat(FullScreenFormat::Interstitial, a);
  LoadFormat(FullScreenFormat::AppOpen, b);
  Seconds(0.5);
  ASSERT_TRUE(a.ad && b.ad);
  std::vector<AdErrorCode> failures;
  auto onFail = [&](const AdError& e) { failures.push_back(e.code); };
  a.ad->OnAdFullScreenContentFailed += onFail;
  b.ad->OnAdFullScreenContentFailed += onFail;
  a.ad->Show();
  // The interstitial holds the screen, so this ad fails with NotReady although it has loaded.
  b.ad->Show();  // one full-screen ad at a time
  // Long enough for the interstitial to close by itself, so the next Show fails because the ad is
  // spent and not because the screen is taken.
  Seconds(3);
  a.ad->Show();  // spent
  // A destroyed ad reports the same error as a used one, even though this one was never on screen.
  b.ad->Destroy();
  b.ad->Show();
  Seconds(0.1);
  EXPECT_EQ(failures, (std::vector<AdErrorCode>{AdErrorCode::NotReady, AdErrorCode::AdAlreadyUsed,
                                                AdErrorCode::AdAlreadyUsed}));
  EXPECT_EQ(SdkLines("adnetwork", "OnAdFullScreenContentClosed").size(), 1u);
}

TEST_F(AdNetworkTest, WithAWindowThePlayerClosesTheAdAndTheInspector) {
  AdNetwork& sdk = AdNetworkSdk();
  // Turns off closing by timer, as for a game with a window.
  sdk.playerCloses = true;
  Loaded a;
  LoadFormat(FullScreenFormat::Interstitial, a);
  Seconds(0.5);
  a.ad->Show();
  Seconds(1);
  // Closing is ignored during the countdown, and the request is not kept for later: four seconds
  // on, the ad is still up.
  sdk.CloseFullScreen();  // still counting down
  Seconds(4);
  ASSERT_TRUE(sdk.fullScreen());
  // A click is reported but leaves the ad open; only the close after it takes the ad down, which
  // gives the order of the last ad events in the trace.
  sdk.ClickFullScreen();
  sdk.CloseFullScreen();
  Frames(1);
  EXPECT_FALSE(sdk.fullScreen());
  int closed = 0;
  sdk.OpenAdInspector([&](std::optional<AdError> e) {
    EXPECT_FALSE(e);
    ++closed;
  });
  // Twice the 2.5 s within which a headless inspector closes itself, to show that this one waits.
  Seconds(5);
  EXPECT_TRUE(sdk.inspectorOpen());
  sdk.CloseAdInspector();
  // No frame runs in between, so the callback comes from inside CloseAdInspector.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(
      Callbacks("adnetwork"),
      (Strings{"OnAdLoaded", "OnAdFullScreenContentOpened", "OnAdImpressionRecorded", "OnAdPaid",
               "OnAdClicked", "OnAdFullScreenContentClosed", "OnAdInspectorClosed"}));
}

TEST_F(AdNetworkTest, HeadlessTheInspectorClosesItselfAndASecondOpenFails) {
  AdNetwork& sdk = AdNetworkSdk();
  Strings got;
  sdk.OpenAdInspector([&](std::optional<AdError> e) { got.push_back(e ? e->message : "closed"); });
  sdk.OpenAdInspector([&](std::optional<AdError> e) { got.push_back(e ? "error" : "closed"); });
  Seconds(2.5);
  // The second open is refused while the first is up, so its error arrives first; the first
  // inspector closes later and without an error.
  EXPECT_EQ(got, (Strings{"error", "closed"}));
  EXPECT_FALSE(sdk.inspectorOpen());
}

}  // namespace
