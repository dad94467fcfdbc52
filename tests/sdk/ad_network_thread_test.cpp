// The ad-network SDK completes its start-up and reports app-state changes on
// its own thread; the game gets back to the main thread through the SDK's
// next-frame queue. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/sdk/ad_network.h"
#include "tests/sdk/ad_fixture.h"

using namespace rf;
using namespace rf::sdk;
using Strings = std::vector<std::string>;

namespace {

using AdNetworkThreads = rf::testing::AdFixture;

TEST_F(AdNetworkThreads, StartUpCompletesOnTheSdkThreadAndTheGameMovesOnToTheMainThread) {
  AdNetwork& sdk = AdNetworkSdk();
  const std::thread::id main = std::this_thread::get_id();
  std::atomic<bool> completedOffMain{false};
  std::atomic<int> completions{0};
  bool loadedAds = false;  // main thread only
  sdk.Initialize([&](InitializationStatus status) {
    completedOffMain = std::this_thread::get_id() != main && status.adapters.at("adnetwork");
    ++completions;
    sdk.LogOnMainThread("Initialization complete.");
    sdk.PostToNextFrame([&] {
      EXPECT_EQ(std::this_thread::get_id(), main);
      loadedAds = true;
    });
  });
  Frames(1);
  EXPECT_EQ(completions, 0);
  Seconds(0.5);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(completedOffMain);
  EXPECT_TRUE(loadedAds);
  EXPECT_EQ(logs, Strings{"Initialization complete."});
  EXPECT_EQ(SdkLines("adnetwork", "OnInitializationComplete").size(), 1u);
}

TEST(AdNetworkStart, NeverCompletesWhenTheProfileSaysSo) {
  rf::testing::AdWorld w;
  w.SetProfile({{"adnetwork.init", "never"}});
  std::atomic<int> completions{0};
  AdNetworkSdk().Initialize([&](InitializationStatus) { ++completions; });
  w.Seconds(3);
  EXPECT_EQ(completions, 0);
}

TEST_F(AdNetworkThreads, AppStateChangesFollowThePauseAndArriveOnTheSdkThread) {
  AdNetwork& sdk = AdNetworkSdk();
  const std::thread::id main = std::this_thread::get_id();
  std::atomic<int> offMain{0};
  Strings states;     // main thread only, filled from the next-frame queue
  e.SetPaused(true);  // before anyone listens: nothing is raised or traced
  Frames(2);
  e.SetPaused(false);
  Frames(2);
  EXPECT_TRUE(SdkLines("adnetwork").empty());
  sdk.OnAppStateChanged += [&](AppState state) {
    if (std::this_thread::get_id() != main) ++offMain;
    sdk.PostToNextFrame([&states, state] { states.push_back(AppStateName(state)); });
  };
  Frames(2);
  e.SetPaused(true);
  Frames(3);
  e.SetPaused(false);
  e.SetPaused(true);  // a flicker within one frame is one change
  e.SetPaused(false);
  Frames(3);
  e.SetPaused(true);
  Frames(1);
  e.SetPaused(false);
  Frames(3);
  EXPECT_EQ(states, (Strings{"Background", "Foreground", "Background", "Foreground"}));
  EXPECT_EQ(offMain, 4);
  auto lines = SdkLines("adnetwork", "OnAppStateChanged");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["args"]["state"], "Background");
}

// Actions may be posted from any thread at once; each runs once, on the main
// thread, in the order each thread posted them.
TEST_F(AdNetworkThreads, TheNextFrameQueueTakesActionsFromAnyThread) {
  AdNetwork& sdk = AdNetworkSdk();
  std::vector<int> ran;  // main thread only
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&sdk, &ran, t] {
      for (int i = 0; i < 50; ++i)
        sdk.PostToNextFrame([&ran, t, i] { ran.push_back(t * 100 + i); });
    });
  for (auto& th : threads) th.join();
  EXPECT_TRUE(ran.empty());
  Frames(1);
  ASSERT_EQ(ran.size(), 200u);
  std::vector<int> last(4, -1);
  for (int v : ran) {
    EXPECT_GT(v % 100, last[v / 100]);
    last[v / 100] = v % 100;
  }
}

}  // namespace
