#include <gtest/gtest.h>

#include "game/flow/global_constant.h"
#include "tests/ads/ad_mob_fixture.h"

using namespace rf;
using nlohmann::json;
using Flags = std::tuple<bool, bool, bool>;  // requested, loaded, opened
using Strings = std::vector<std::string>;

namespace {

using AdMobStart = ::testing::Test;

TEST(AdMobStart, ConfiguresStartsAndOnTheMainThreadLoadsTheAppOpenAdAndTheCollapsibleBanner) {
  rf::testing::AdMobWorld w;
  AdMob& m = w.Start();
  EXPECT_EQ(AdMob::Instance.get(), &m);
  EXPECT_EQ(w.SdkCalls("adnetwork", "SetRequestConfiguration")[0]["args"],
            (json{{"childDirected", -1}, {"testDevices", {"...CDE1", "...CDE2", "...CDE3"}}}));
  w.Seconds(1);
  // Log lines hold either a request under "call" or a callback under "cb"; taking whichever is
  // present gives one sequence, so the order between them is checked too: LoadBanner comes only
  // after OnInitializationComplete, and HideBanner before OnBannerAdLoaded.
  Strings calls;
  for (auto& l : w.SdkLines("adnetwork")) calls.push_back(l.value("call", l.value("cb", "")));
  EXPECT_EQ(calls, (Strings{"SetRequestConfiguration", "Initialize", "OnInitializationComplete",
                            "LoadAppOpenAd", "CreateBanner", "LoadBanner", "HideBanner",
                            "OnAdLoaded", "OnBannerAdLoaded"}));
  EXPECT_EQ(w.SdkCalls("adnetwork", "LoadBanner")[0]["args"]["extras"],
            (json{{"collapsible", "bottom"}}));
  EXPECT_EQ(w.SdkCalls("adnetwork", "CreateBanner")[0]["args"]["position"],
            static_cast<int>(sdk::AdPosition::Bottom));
  EXPECT_EQ(w.Logged("Initialization complete."), 1u);
  EXPECT_EQ(w.Logged("IMHere"), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("ABTestAppOpen", 0), 1);
  EXPECT_TRUE(m.appOpenAd != nullptr);
  EXPECT_EQ(rf::testing::AdMobWorld::Flags(), (Flags{false, true, false}));
  EXPECT_TRUE(w.VisibleLabels().empty()) << "a loaded collapsible banner waits hidden";
}

TEST(AdMobStart, AStoredMarkerIsOnlyLoggedAndASecondManagerDoesNotReplaceTheFirst) {
  rf::testing::AdMobWorld w;
  // The marker must be stored before Start, because start-up reads it: with 1 already there the
  // run logs "Here1", while the previous test's empty store leads to "IMHere" and a stored 1.
  PlayerPrefs::SetInt("ABTestAppOpen", 1);
  AdMob& first = w.Start();
  w.e.CreateObject("AdMob2").AddComponent<AdMob>();
  w.Seconds(1);
  EXPECT_EQ(AdMob::Instance.get(), &first);
  EXPECT_GE(w.Logged("Here1"), 1u);
  EXPECT_EQ(w.Logged("IMHere"), 0u);
}

TEST(AdMobStart, BrokenSettingsKeepTheAdNetworkOffAndSayWhichFileAndKey) {
  rf::testing::AdMobWorld w;
  // Set before Start so that the manager's start-up already meets the missing file; the three
  // shows below must then neither repeat the warning nor reach the SDK.
  w.e.contentDir = w.dir.path.string();  // no settings/adnetwork.json there
  AdMob& m = w.Start();
  w.Seconds(1);
  m.ShowCollapsibleBanner();
  m.ShowBanner();
  m.ShowInterstitial();
  w.Seconds(1);
  size_t said = 0;
  for (auto& line : w.warnings)
    said += line.find("The ad network stays off: ") == 0 &&
            line.find("settings/adnetwork.json: cannot be read") != std::string::npos;
  EXPECT_EQ(said, 1u);
  EXPECT_TRUE(w.SdkLines("adnetwork").empty());
}

// The collapsible banner's states, driven by the profile and the person.
TEST(CollapsibleBanner, ItsStatesFollowTheLoadTheShowAndThePerson) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> profile;
    bool show;    // ShowCollapsibleBanner once loaded
    int person;   // 1: expands it, 2: expands and collapses it
    Flags flags;  // requested, loaded, opened
    Strings visible;
    size_t loads;
  };
  const std::string c = "Test ad: collapsible banner";
  const std::vector<Case> cases = {
      {"loaded but not shown: waits hidden", {}, false, 0, {false, true, false}, {}, 1},
      {"shown once loaded: open", {}, true, 0, {false, true, true}, {c}, 1},
      {"no impression report: shown still counts as open",
       {{"adnetwork.collapsible.impression", "no"}},
       true,
       0,
       {false, true, true},
       {c},
       1},
      {"expanded by the person: open", {}, true, 1, {false, true, true}, {c}, 1},
      {"closed from its expansion: no longer open", {}, true, 2, {false, true, false}, {c}, 1},
      {"failing: all flags down, no new request",
       {{"adnetwork.collapsible.load", "nofill"}},
       false,
       0,
       {false, false, false},
       {},
       1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    rf::testing::AdMobWorld w;
    AdMob& m = w.Start(k.profile);
    w.Seconds(1);
    if (k.show) m.ShowCollapsibleBanner();
    w.Frames(2);
    // A person value of 2 passes both tests, so the banner is expanded first and then collapsed; 1
    // stops at the expansion and 0 touches nothing.
    if (k.person >= 1) m.collapsibleBannerView->Expand();
    if (k.person >= 2) m.collapsibleBannerView->Collapse();
    w.Frames(2);
    EXPECT_EQ(rf::testing::AdMobWorld::Flags(), k.flags);
    EXPECT_EQ(w.VisibleLabels(), k.visible);
    // One load in every row: the "nofill" row ends with its flags down and no second request,
    // unlike the standard and big banners, which ask again by themselves.
    EXPECT_EQ(w.SdkCalls("adnetwork", "LoadBanner").size(), k.loads);
  }
}

TEST(CollapsibleBanner, ShownBeforeItLoadedIsRequestedAgainDroppingThePendingOne) {
  rf::testing::AdMobWorld w;
  AdMob& m = w.Start();
  w.Seconds(0.4);  // initialised, the first banner still loading
  ASSERT_EQ(rf::testing::AdMobWorld::Flags(), (Flags{true, false, false}));
  // This copy keeps the first banner's handle reachable after the manager's field has moved on to
  // its replacement.
  auto pending = m.collapsibleBannerView;
  m.ShowCollapsibleBanner();
  EXPECT_TRUE(pending->destroyed());
  EXPECT_NE(m.collapsibleBannerView, pending);
  w.Seconds(1);
  EXPECT_EQ(w.SdkCalls("adnetwork", "LoadBanner").size(), 2u);
  EXPECT_EQ(w.SdkLines("adnetwork", "OnBannerAdLoaded").size(), 1u) << "the dropped load ends";
  // The early show is not remembered: the replacement arrives loaded but not opened, so another
  // ShowCollapsibleBanner is needed to put it on screen.
  EXPECT_EQ(rf::testing::AdMobWorld::Flags(), (Flags{false, true, false}));
}

TEST(CollapsibleBanner, SwitchedOffNothingIsRequestedAndAnOpenOneIsEnded) {
  rf::testing::AdMobWorld w;
  AdMob& m = w.Start();
  w.Seconds(1);
  m.ShowCollapsibleBanner();
  w.Frames(2);
  ASSERT_EQ(rf::testing::AdMobWorld::Flags(), (Flags{false, true, true}));
  GlobalConstant::IsBannerCollap = false;  // as every applied fetch does
  // With the switch off a direct request is dropped, so the count stays at the one banner made
  // during start-up.
  m.RequestCollapsibleBannerAd();
  EXPECT_EQ(w.SdkCalls("adnetwork", "CreateBanner").size(), 1u);
  // The arbitration hands an open banner's request here: it must end.
  m.ShowCollapsibleBanner();
  w.Frames(2);
  EXPECT_EQ(rf::testing::AdMobWorld::Flags(), (Flags{false, false, false}));
  EXPECT_TRUE(w.VisibleLabels().empty());
  EXPECT_EQ(w.SdkCalls("adnetwork", "DestroyBanner").size(), 1u);
  EXPECT_EQ(m.collapsibleBannerView, nullptr);
  m.ShowCollapsibleBanner();
  EXPECT_EQ(w.SdkCalls("adnetwork", "CreateBanner").size(), 1u);
}

TEST(CollapsibleBanner, HidingItLeavesItLoadedButNoLongerOpen) {
  rf::testing::AdMobWorld w;
  AdMob& m = w.Start();
  w.Seconds(1);
  m.ShowCollapsibleBanner();
  w.Frames(1);
  m.HideCollapsBanner();
  EXPECT_EQ(rf::testing::AdMobWorld::Flags(), (Flags{false, true, false}));
  EXPECT_TRUE(w.VisibleLabels().empty());
}

TEST(StandardBanner, RequestedByItsFirstShowShownOnLoadAndRequestedAgainAfterAFailure) {
  struct Case {
    const char* name;
    const char* fill;
    size_t loads;
    bool showing;
    Strings visible;
  };
  const std::vector<Case> cases = {
      {"fills: shown at load", "fill", 1, true, {"Test ad: banner"}},
      {"fails twice: requested again at once each time",
       "nofill,nofill,fill",
       3,
       true,
       {"Test ad: banner"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rf::testing::AdMobWorld w;
    // Start-up is held off with init "never", so the collapsible banner is not requested and the
    // counts belong to the standard banner alone. Fill answers are used up one per load:
    // "nofill,nofill,fill" gives two failures and a success, hence 3 loads.
    AdMob& m = w.Start({{"adnetwork.banner.load", c.fill}, {"adnetwork.init", "never"}});
    m.ShowWithoutRequestBanner();  // nothing to show yet: nothing happens
    EXPECT_TRUE(w.SdkCalls("adnetwork", "CreateBanner").empty());
    m.ShowBanner();
    // Still false right after the call: the flag follows the load, not the request.
    EXPECT_FALSE(m.IsAdmobBannerShowing);
    w.Seconds(2);
    EXPECT_EQ(w.SdkCalls("adnetwork", "LoadBanner").size(), c.loads);
    // Every failed banner is destroyed and the filled one is kept, so 3 loads leave 2 destroyed
    // and 1 load leaves none.
    EXPECT_EQ(w.SdkCalls("adnetwork", "DestroyBanner").size(), c.loads - 1);
    EXPECT_EQ(m.IsAdmobBannerShowing, c.showing);
    EXPECT_EQ(w.VisibleLabels(), c.visible);
    m.HideBanner();
    EXPECT_TRUE(w.VisibleLabels().empty());
    EXPECT_EQ(m.IsAdmobBannerShowing, c.showing) << "hiding leaves the flag";
  }
}

TEST(BigBanner, LoadsHiddenAndShowsOnlyWithTheBackendUpAndTheSwitchOrALoadedOne) {
  struct Case {
    const char* name;
    bool backendUp, switchOn, switchOffAfterLoad;
    size_t loads;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"backend up, switch on", true, true, false, 1, true},
      {"backend not up: nothing requested", false, true, false, 0, false},
      {"switch off: nothing requested", true, false, false, 0, false},
      {"switch off after it loaded: still shown", true, true, true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rf::testing::AdMobWorld w;
    AdMob& m = w.Start({{"adnetwork.init", "never"}}, c.backendUp);
    // Set after Start and before the request, which reads the switch; the last row lowers it again
    // after loading, and the banner held by then is still shown.
    GlobalConstant::isBigBanner = c.switchOn;
    m.RequestBigBanner();
    w.Seconds(1);
    EXPECT_TRUE(w.VisibleLabels().empty()) << "loaded hidden";
    if (c.switchOffAfterLoad) GlobalConstant::isBigBanner = false;
    m.ShowBigbanner();
    w.Frames(1);
    EXPECT_EQ(w.SdkCalls("adnetwork", "LoadBanner").size(), c.loads);
    EXPECT_EQ(m.IsBigBannerEnable, c.shown);
    EXPECT_EQ(w.VisibleLabels(), c.shown ? Strings{"Test ad: medium rectangle"} : Strings{});
    // Rows with no request have an empty call list, so reading its first entry must be skipped.
    if (c.loads) {
      EXPECT_EQ(w.SdkCalls("adnetwork", "CreateBanner")[0]["args"]["width"], 300);
      EXPECT_EQ(w.SdkCalls("adnetwork", "CreateBanner")[0]["args"]["height"], 250);
    }
  }
}

TEST(BigBanner, HiddenTheSameWhateverTheArgumentAndRequestedAgainAfterAFailure) {
  for (bool fromAppOpen : {true, false}) {
    SCOPED_TRACE(fromAppOpen);
    rf::testing::AdMobWorld w;
    // The first load fails and the second fills, so 2 loads within the second show that the retry
    // needed no further call.
    AdMob& m = w.Start({{"adnetwork.init", "never"}, {"adnetwork.bigbanner.load", "nofill,fill"}});
    m.RequestBigBanner();
    w.Seconds(1);
    EXPECT_EQ(w.SdkCalls("adnetwork", "LoadBanner").size(), 2u);
    EXPECT_TRUE(m.BigBannerLoaded);
    m.ShowBigbanner();
    m.HideBigBanner(fromAppOpen);
    w.Frames(1);
    EXPECT_FALSE(m.IsBigBannerEnable);
    EXPECT_TRUE(w.VisibleLabels().empty());
  }
}

TEST(BannerSpecs, MapsTheSceneSizesToSdkSizes) {
  const std::pair<BannerSize, sdk::AdSize> cases[] = {
      {BannerSize::Banner, {320, 50}},     {BannerSize::MediumRectangle, {300, 250}},
      {BannerSize::IABBanner, {468, 60}},  {BannerSize::Leaderboard, {728, 90}},
      {BannerSize::SmartBanner, {-1, 50}}, {BannerSize::Adaptive, {-1, 50, true}},
  };
  // Fields are compared one by one through tie; SmartBanner and Adaptive share -1 by 50 and differ
  // only in the adaptive flag, so leaving that field out would let one pass for the other.
  for (auto& [size, want] : cases) {
    sdk::AdSize got = SdkSizeOf(size);
    EXPECT_EQ(std::tie(got.width, got.height, got.adaptive),
              std::tie(want.width, want.height, want.adaptive))
        << static_cast<int>(size);
  }
}

}  // namespace
