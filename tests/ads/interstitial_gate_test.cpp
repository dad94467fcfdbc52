/*
 * Tests the gate between levels that decides whether an interstitial is shown before the flow
 * moves on, along with the banner choice at level start and the ad-loading panel. The gate
 * compares its counted game time with a threshold, asks the ad manager whether an ad is ready, and
 * either shows it or moves on at once. After a show, the close or the display failure moves the
 * flow on, so a level change must follow on every path.
 */
#include <gtest/gtest.h>

#include "engine/core/game_api.h"
#include "game/ads/destroy_ads_load_pannel.h"
#include "game/flow/global_constant.h"
#include "tests/ads/mediation_fixture.h"

using namespace rf;
using rf::testing::MediationFixture;
using rf::testing::MediationWorld;

namespace {

// The whole log line written when the flow moves on. Occurrences compares complete lines, so it
// has to match exactly.
const std::string kMovesOn = "Load Next Scene";

TEST(InterstitialGate, ShowsOnlyPastTheThresholdAndWithAReadyAd) {
  struct Case {
    const char* name;
    int32_t threshold;
    float counted;  // AdCountAB when the level flow asks
    const char* fill;
    bool asksReadiness, shows;
  };
  // The comparison is strict: 60.0 against 60 fails and 60.01 passes, 0 against 0 fails and 0
  // against -5 passes. Readiness is asked only after the time has passed, so the rows that fail on
  // time expect no question to the SDK.
  const Case cases[] = {
      {"threshold 0, nothing counted yet", 0, 0, "fill", false, false},
      {"threshold 0, a moment counted", 0, 0.5f, "fill", true, true},
      {"exactly 60.0 s is not enough", 60, 60.0f, "fill", false, false},
      {"just over 60 s", 60, 60.01f, "fill", true, true},
      {"a negative threshold passes at 0", -5, 0, "fill", true, true},
      {"time passed but no ad is ready", 0, 10, "nofill", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MediationWorld w;
    w.SetProfile({{"mediation.interstitial.load", c.fill}});
    w.StartAds();
    w.Game();
    GlobalConstant::interstitialLevelTime = c.threshold;
    // Set after StartAds and Game, whose frames advance the counter, and with no frame before the
    // call, so the gate compares exactly this value.
    w.gate->AdCountAB = c.counted;
    w.gate->InterShowForABTest("next_level_inter");
    size_t asked = c.asksReadiness ? (c.shows ? 2 : 1) : 0;
    EXPECT_EQ(w.SdkCalls("mediation", "IsInterstitialReady").size(), asked)
        << "the gate asks, then the manager again before it shows";
    EXPECT_EQ(w.SdkCalls("mediation", "ShowInterstitial").size(), c.shows ? 1u : 0u);
    EXPECT_EQ(MediationWorld::Occurrences(w.logs, kMovesOn), c.shows ? 0 : 1)
        << "without an interstitial the flow moves on at once";
    EXPECT_FLOAT_EQ(w.gate->AdCountAB, c.shows ? 0 : c.counted);
    EXPECT_FALSE(w.gate->IsABTime) << "cleared again by the show, or never set";
  }
}

TEST_F(MediationFixture, ClosingTheInterstitialMovesToTheNextLevelAndLoadsTheNextAd) {
  StartAds();
  Game();
  // Puts the counter past the threshold, so that nextLevel shows the ad instead of moving on
  // directly.
  gate->AdCountAB = 1;
  gm->nextLevel();
  ASSERT_EQ(SdkCalls("mediation", "ShowInterstitial").size(), 1u);
  Seconds(1.9);
  EXPECT_EQ(Occurrences(logs, kMovesOn), 0) << "the ad is still on screen";
  Seconds(0.2);
  EXPECT_EQ(Occurrences(logs, kMovesOn), 1) << "closed after ads.close (2 s)";
  EXPECT_EQ(SdkCalls("mediation", "LoadInterstitial").size(), 2u);
  Seconds(2);
  EXPECT_EQ(Scene(), "level002");
  // The stored level counts from 0, so index 1 is level002.
  EXPECT_EQ(GameManager::currentLevel(), 1);
}

TEST_F(MediationFixture, ADisplayFailureStillMovesToTheNextLevel) {
  SetProfile({{"mediation.interstitial.display", "fail"}});
  StartAds();
  Game();
  gate->AdCountAB = 1;
  gm->nextLevel();
  Frames(2);
  EXPECT_EQ(Occurrences(logs,
                        "Interstitial failed to display with error info: Test ad failed to "
                        "display"),
            1);
  EXPECT_EQ(Occurrences(logs, kMovesOn), 1);
  // The replacement has been requested but has not filled yet.
  EXPECT_FALSE(ads->isInterLoaded);
  EXPECT_EQ(SdkCalls("mediation", "LoadInterstitial").size(), 2u) << "the spent ad is replaced";
  Seconds(2);
  EXPECT_EQ(Scene(), "level002");
}

TEST_F(MediationFixture, TheCounterRunsOnGameTimeAndStandsStillAtTimeScaleZero) {
  StartAds();
  Game();
  float before = gate->AdCountAB;
  // StartAds runs 0.7 s and Game 3 more frames, 0.75 s in all. The tolerance of 0.02 allows for
  // about one frame.
  EXPECT_NEAR(before, 0.7 + 3.0 / 60, 0.02) << "from the gate's creation";
  Time::setTimeScale(0);
  Seconds(5);
  EXPECT_FLOAT_EQ(gate->AdCountAB, before);
  Time::setTimeScale(1);
  Seconds(1);
  EXPECT_NEAR(gate->AdCountAB, before + 1, 0.02);
}

TEST_F(MediationFixture, WithoutTheAdsManagerTheGateMovesOnAndSaysWhy) {
  auto& go = e.CreateObject("TouchAd");
  // The gate usually sits under the ads manager's object. Here it stands alone, so it is kept
  // explicitly across the level load that Game brings.
  DontDestroyOnLoad(go);
  gate = &go.AddComponent<TouchAd>();
  Game();
  gate->AdCountAB = 3;
  gate->InterShowForABTest("next_level_inter");
  EXPECT_EQ(Occurrences(logs, kMovesOn), 1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "interstitial gate: no AdsManager; the level moves on");
}

TEST_F(MediationFixture, OnlyTheFirstGateRegisters) {
  Manager();
  // No frame runs in this test, so registration happens while the component is added, and a later
  // one must leave the existing instance in place.
  TouchAd& second = e.CreateObject("TouchAd2").AddComponent<TouchAd>();
  EXPECT_EQ(TouchAd::Instance.get(), gate);
  EXPECT_NE(TouchAd::Instance.get(), &second);
  AdsManager& another = e.CreateObject("AdsManager2").AddComponent<AdsManager>();
  EXPECT_EQ(AdsManager::Insatance.get(), ads);
  EXPECT_NE(AdsManager::Insatance.get(), &another);
}

TEST_F(MediationFixture, TheAdLoadingPanelRemovesItselfThreeTenthsOfASecondAfterShowing) {
  auto& panel = e.CreateObject("AdsLoadPanel");
  panel.SetActive(false);
  // Added to an inactive object, so the countdown does not begin until the panel is shown. Once
  // begun it does not stop when the panel is hidden: 0.25 s shown plus 0.1 s hidden is past the
  // 0.3 s.
  panel.AddComponent<DestroyAdsLoadPannel>();
  Ref<GameObject> ref(&panel);
  Seconds(1);
  ASSERT_TRUE(ref) << "waits until it is shown";
  panel.SetActive(true);
  Seconds(0.25);
  ASSERT_TRUE(ref);
  panel.SetActive(false);  // hidden again meanwhile: it goes all the same
  Seconds(0.1);
  EXPECT_FALSE(ref);
}

// Levels 5, 10, ..., 50 ask the ad-network manager for the collapsible banner
// (none is registered here), every other level the mediation banner.
TEST(LevelStartBanner, TheLevelNumberPicksTheBanner) {
  struct Case {
    int index;
    bool mediationBanner;
  };
  // Indexes count from 0, so 4, 9 and 49 are levels 5, 10 and 50, while 5 and 50 are levels 6 and
  // 51 and get the mediation banner.
  const Case cases[] = {{0, true},  {3, true},   {4, false}, {5, true},
                        {9, false}, {49, false}, {50, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level index " + std::to_string(c.index));
    MediationWorld w;
    // With the refresh at 0, the shows to count are the one from the first load and the one from
    // the level start.
    w.SetProfile({{"mediation.banner.refresh", "0"}});
    w.StartAds();
    size_t before = w.SdkCalls("mediation", "ShowBanner").size();
    ASSERT_EQ(before, 1u) << "the banner's first load";
    // Stored before Game, which starts on the level saved here.
    PlayerPrefs::SetInt("CurrentLevel", c.index);
    w.Game();
    ASSERT_EQ(w.Scene(), GameManager::LevelSceneName(c.index));
    EXPECT_EQ(w.SdkCalls("mediation", "ShowBanner").size() - before, c.mediationBanner ? 1u : 0u);
  }
}

}  // namespace
