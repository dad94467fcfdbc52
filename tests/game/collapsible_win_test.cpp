#include "game/ads/ad_mob.h"
#include "game/flow/global_constant.h"
#include "tests/game/level_cycle_fixture.h"

using namespace rf;

namespace {

// One game per case of a table.
struct WinGame : rf::testing::LevelCycle {
  void TestBody() override {}
  using LevelCycle::Boot;
  using LevelCycle::e;
  using LevelCycle::gm;
  using LevelCycle::Seconds;
  using LevelCycle::SetUp;
};

// A win at index 5, 10, ..., 50 asks the ad-network manager for a collapsible
// banner for the next fifth level, unless one is on its way already.
TEST(CollapsibleAfterWin, OnlyEveryFifthIndexAndOnlyWhenNoneIsPending) {
  struct Case {
    int index;
    bool pending;  // a request is on its way at the win
    bool requested;
  };
  const Case cases[] = {
      {0, false, false}, {4, false, false}, {5, false, true},
      {6, false, false}, {50, false, true}, {5, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    WinGame g;
    g.SetUp();
    AdMob::Instance.reset();
    AdMob::isCollapsibleBannerRequested = AdMob::isCollapsibleBannerLoaded = false;
    AdMob::isCollapsibleBannerOpened = false;
    GlobalConstant::IsBannerCollap = true;
    AdMob& admob = g.e.CreateObject("AdMob").AddComponent<AdMob>();
    g.Boot(c.index);
    g.Seconds(2.1);  // the start-up's collapsible banner has loaded
    ASSERT_FALSE(AdMob::isCollapsibleBannerRequested);
    if (c.pending) admob.RequestCollapsibleBannerAd();
    auto before = admob.collapsibleBannerView;
    g.gm->Win();
    EXPECT_EQ(admob.collapsibleBannerView != before, c.requested);
    EXPECT_EQ(AdMob::isCollapsibleBannerRequested, c.requested || c.pending);
  }
}

}  // namespace
