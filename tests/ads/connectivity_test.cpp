/*
 * Checks the connectivity watcher by counting how often it reads the device's reachability as
 * simulated time passes. Its first reading comes 3 s after the start and further ones every 10 s
 * while the network is there; a failed reading shows the panel and ends the watch until Retry is
 * called. Each test calls Start before running frames, because the panel and the component do not
 * exist until then.
 */
#include <gtest/gtest.h>

#include "engine/core/game_api.h"
#include "game/ads/check_internet_new.h"
#include "tests/ads/gates_fixture.h"

using namespace rf;

namespace {

struct Watcher : rf::testing::GatesFixture {
  GameObject* panel = nullptr;
  CheckInternetNew* check = nullptr;

  // The panel begins hidden and is assigned before the first frame, so a panel seen active later
  // was shown by the watcher.
  void Start(const std::string& reachable) {
    SetProfile({{"network.reachable", reachable}});
    panel = &e.CreateObject("InterNetCheck");
    panel->SetActive(false);
    check = &e.CreateObject("Gates").AddComponent<CheckInternetNew>();
    check->PanelToShow = panel;
  }
  size_t Samples() const { return Count("device", "internetReachability"); }
};

TEST_F(Watcher, ReachableAtStartKeepsThePanelHiddenAndSamplesEveryTenSeconds) {
  Start("wifi");
  // Readings are due at about 3, 13 and 23 s; the checks fall at 2.9, 3.1, 12.9, 13.3 and 23.3 s,
  // on either side of them.
  Seconds(2.9);
  EXPECT_EQ(Samples(), 0u);
  Seconds(0.2);
  EXPECT_EQ(Samples(), 1u);  // the first check, 3 s in
  EXPECT_TRUE(check->Running);
  EXPECT_EQ(check->waitTime, 10);
  Seconds(9.8);
  EXPECT_EQ(Samples(), 1u);
  Seconds(0.4);
  EXPECT_EQ(Samples(), 2u);
  Seconds(10);
  EXPECT_EQ(Samples(), 3u);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(Watcher, CarrierDataCountsAsReachable) {
  Start("carrier");
  Seconds(3.2);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(check->Running);
}

TEST_F(Watcher, NotReachableAtTheFirstCheckShowsThePanelAndStopsWatching) {
  Start("none");
  Seconds(3.2);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(check->Running);
  Seconds(30);
  EXPECT_EQ(Samples(), 1u);  // nothing watches any more
}

TEST_F(Watcher, RetryWhileStillUnreachableKeepsThePanelAndSamplesAgainSoon) {
  Start("none");
  Seconds(3.2);
  // Retry takes a reading itself and then starts a new watch whose first wait is only 0.1 s. That
  // reading fails too, so the watch ends again.
  check->Retry();
  EXPECT_EQ(Samples(), 2u);  // at once
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(check->Running);
  EXPECT_FLOAT_EQ(check->waitTime, 0.1f);
  Seconds(0.2);
  EXPECT_EQ(Samples(), 3u);  // and 0.1 s later
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(check->Running);
}

TEST_F(Watcher, ConnectionLostThenRetriedOnceItIsBack) {
  Start("wifi");
  Seconds(3.2);
  SetKey("network.reachable", "none");
  Seconds(10);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(check->Running);
  SetKey("network.reachable", "wifi");
  check->Retry();
  EXPECT_FALSE(panel->activeSelf());  // at once
  Seconds(0.2);
  EXPECT_TRUE(check->Running);
  EXPECT_EQ(check->waitTime, 10);  // watching every 10 s again
  size_t before = Samples();
  Seconds(10.2);
  EXPECT_EQ(Samples(), before + 1);
}

TEST_F(Watcher, RetryWhileWatchingStartsNoSecondWatch) {
  Start("wifi");
  Seconds(3.2);
  check->Retry();
  EXPECT_EQ(check->waitTime, 10);
  // Taken after Retry so that its own reading is left out. A second watch running alongside would
  // add more than one reading in the next 10.2 s.
  size_t before = Samples();
  Seconds(10.2);
  EXPECT_EQ(Samples(), before + 1);
}

TEST_F(Watcher, WaitsInRealTimeSoTimeScaleZeroDoesNotStopIt) {
  Start("none");
  Time::setTimeScale(0);
  Seconds(3.2);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(Watcher, WithoutAPanelItStillWatches) {
  Start("none");
  check->PanelToShow = nullptr;
  Seconds(3.2);
  EXPECT_FALSE(check->Running);
  check->Retry();
  EXPECT_TRUE(check->Running);
}

}  // namespace
