// The ad-network SDK reports its start-up and the app state on its own
// thread; everything the manager does with them must happen on the main
// thread. A ThreadSanitizer build of this test checks the hand-over too.
#include <gtest/gtest.h>

#include <thread>

#include "tests/ads/ad_mob_fixture.h"

namespace {

TEST(AdMobThreads, TheWorkerThreadsNotificationsAreHandledOnTheMainThread) {
  rf::testing::AdMobWorld w;
  const std::thread::id main = std::this_thread::get_id();
  size_t offMain = 0;
  w.e.logListeners.push_back([&](rf::LogLevel, const std::string&) {
    if (std::this_thread::get_id() != main) ++offMain;
  });
  AdMob& m = w.Start();
  w.Seconds(1);
  for (int i = 0; i < 20; ++i) {
    w.Background();
    w.Foreground();
    w.Seconds(2.5);  // the app-open ad closes and the next one loads
  }
  EXPECT_EQ(offMain, 0u);
  EXPECT_EQ(w.Logged("Initialization complete."), 1u);
  EXPECT_EQ(w.Logged("App State is Foreground"), 20u);
  EXPECT_EQ(w.SdkCalls("adnetwork", "ShowAppOpenAd").size(), 20u);
  EXPECT_EQ(w.SdkLines("adnetwork", "OnAppStateChanged").size(), 40u);
  EXPECT_NE(m.appOpenAd, nullptr);
}

TEST(AdMobThreads, AManagerGoneBeforeTheHandOverIsSkipped) {
  rf::testing::AdMobWorld w;
  AdMob& m = w.Start();
  w.Seconds(1);
  w.e.SetPaused(true);
  w.Frames(1);  // the notification is on its way
  rf::Destroy(&m.gameObject());
  w.Frames(3);
  w.Foreground();
  EXPECT_EQ(w.Logged("App State is Background"), 1u);
  EXPECT_TRUE(w.SdkCalls("adnetwork", "ShowAppOpenAd").empty());
}

}  // namespace
