// The SDK fixture with the game's class-level analytics state reset: the
// switches at their built-in values and no facade or bootstrap registered.
#pragma once

#include "engine/sdk/game_stats.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/firebasecall.h"
#include "game/flow/global_constant.h"
#include "tests/sdk/sdk_fixture.h"

namespace rf::testing {

struct AnalyticsWorld : SdkWorld {
  AnalyticsWorld() {
    GlobalConstant::interstitialLevelTime = 0;
    GlobalConstant::ram_value = 300;
    GlobalConstant::isAppOpen = GlobalConstant::isBanner = GlobalConstant::isMaxBanner = true;
    GlobalConstant::isBigBanner = GlobalConstant::isInterstitial = true;
    GlobalConstant::isRewarded = true;
    GlobalConstant::IsAb = false;
    GlobalConstant::IsBannerCollap = true;
    firebasecall::Instance.reset();
    AnalyticsManager::instance.reset();
  }
  // The facade, with the game-analytics SDK initialised as the start-up scene does.
  AnalyticsManager& Facade() {
    sdk::GameStatsSdk().Initialize();
    return e.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
  }
  firebasecall& Bootstrap() { return e.CreateObject("firebasecall").AddComponent<firebasecall>(); }
};

struct AnalyticsFixture : ::testing::Test, AnalyticsWorld {};

}  // namespace rf::testing
