/*
 * Checks what the analytics classes send and log for each call. AnalyticsManager puts a family
 * prefix before the caller's text and passes the event to the backend, to gamestats or to both;
 * ProgressionEvent builds its name from a status text and a level number. GameAnalyticsEvents
 * reports missions from a counter kept in PlayerPrefs, and Data_GP only logs or runs a callback.
 * The expected lists are ordered, so they also fix which service comes first.
 */
#include <gtest/gtest.h>

#include "engine/core/game_api.h"
#include "engine/core/player_prefs.h"
#include "engine/sdk/game_stats.h"
#include "game/analytics/data_gp.h"
#include "game/analytics/game_analytics_events.h"
#include "tests/analytics/analytics_fixture.h"

using namespace rf;

namespace {

using Events = rf::testing::AnalyticsFixture;

// Each family operation: the names both services receive and the log lines.
TEST_F(Events, FamiliesPrefixTheCallersTextAndReachTheirServices) {
  AnalyticsManager& am = Facade();
  using Op = void (AnalyticsManager::*)(const std::string&);
  struct Case {
    Op op;
    const char* text;
    std::vector<std::string> events;
    std::vector<std::string> logs;
  };
  // Operations without a service prefix reach the backend first and then gamestats; the FB_ ones
  // reach only the backend and the GA_ ones only gamestats. An empty text is not refused:
  // FB_VideoEvent then sends the bare prefix "ADS_REWARDED_".
  const Case cases[] = {
      {&AnalyticsManager::VideoEvent,
       "double_coins",
       {"backend LogEvent ADS_REWARDED_double_coins",
        "gamestats DesignEvent ADS_REWARDED_double_coins"},
       {"FB_ADS_REWARDED_double_coins", "GA_ADS_REWARDED_double_coins"}},
      {&AnalyticsManager::InterstitialEvent,
       "next_level_inter",
       {"backend LogEvent ADS_INTER_next_level_inter",
        "gamestats DesignEvent ADS_INTER_next_level_inter"},
       {"FB_ADS_INTER_next_level_inter", "GA_ADS_INTER_next_level_inter"}},
      {&AnalyticsManager::CustomScreenEvent,
       "Shop",
       {"backend LogEvent GD_SCREEN_Shop", "gamestats DesignEvent GD_SCREEN_Shop"},
       {"FB_GD_SCREEN_Shop", "GA_GD_SCREEN_Shop"}},
      {&AnalyticsManager::CustomBtnEvent,
       "NoRating",
       {"backend LogEvent GD_BTN_NoRating", "gamestats DesignEvent GD_BTN_NoRating"},
       {"FB_GD_BTN_NoRating", "GA_GD_BTN_NoRating"}},
      {&AnalyticsManager::CustomOtherEvent,
       "Internet_Available",
       {"backend LogEvent GD_Other_Internet_Available",
        "gamestats DesignEvent GD_Other_Internet_Available"},
       {"FB_GD_Other_Internet_Available", "GA_GD_Other_Internet_Available"}},
      {&AnalyticsManager::FB_CustomBtnEvent,
       "ClickStar3",
       {"backend LogEvent GD_BTN_ClickStar3"},
       {"FB_GD_BTN_ClickStar3"}},
      {&AnalyticsManager::GA_CustomBtnEvent,
       "x",
       {"gamestats DesignEvent GD_BTN_x"},
       {"GA_GD_BTN_x"}},
      {&AnalyticsManager::FB_VideoEvent,
       "",
       {"backend LogEvent ADS_REWARDED_"},
       {"FB_ADS_REWARDED_"}},
      {&AnalyticsManager::GA_InterstitialEvent,
       "a",
       {"gamestats DesignEvent ADS_INTER_a"},
       {"GA_ADS_INTER_a"}},
      {&AnalyticsManager::FB_CustomScreenEvent,
       "a",
       {"backend LogEvent GD_SCREEN_a"},
       {"FB_GD_SCREEN_a"}},
      {&AnalyticsManager::GA_CustomOtherEvent,
       "a",
       {"gamestats DesignEvent GD_Other_a"},
       {"GA_GD_Other_a"}},
  };
  for (const Case& c : cases) {
    // One facade serves the whole table and its sent events pile up, so each row compares only
    // those after this count. The logs are simply cleared instead.
    size_t before = SentEvents().size();
    logs.clear();
    (am.*c.op)(c.text);
    auto sent = SentEvents();
    EXPECT_EQ(std::vector<std::string>(sent.begin() + before, sent.end()), c.events) << c.text;
    EXPECT_EQ(logs, c.logs) << c.text;
  }
  for (auto& l : SdkLines("backend", "LogEvent"))
    EXPECT_EQ(l["args"]["params"], nlohmann::json::object());
}

TEST(ProgressionTable, StatusTextsLevelNumbersAndTheBackendFlag) {
  struct Case {
    int32_t id, level;
    bool backendUp;
    std::vector<std::string> events;
    std::vector<std::string> logs;
  };
  // Ids 1 to 5 have a status text; another id gives an empty one, so {9, 4} sends the event name
  // "4". The id itself still reaches gamestats unchanged, as status 9.
  const Case cases[] = {
      {2,
       12,
       true,
       {"backend LogEvent GD_LVL_Complete12",
        R"(gamestats ProgressionEvent {"level":"12","status":2})",
        "gamestats DesignEvent GD_LVL_Complete12"},
       {"FB_ProgressionEvent :GD_LVL_Complete12", "GA_ProgressionEvent :GD_LVL_Complete12"}},
      {1,
       3,
       false,
       {R"(gamestats ProgressionEvent {"level":"3","status":1})",
        "gamestats DesignEvent GD_LVL_Start3"},
       {"GA_ProgressionEvent :GD_LVL_Start3"}},
      {9,
       4,
       true,
       {"backend LogEvent 4", R"(gamestats ProgressionEvent {"level":"4","status":9})",
        "gamestats DesignEvent 4"},
       {"FB_ProgressionEvent :4", "GA_ProgressionEvent :4"}},
      {5,
       0,
       true,
       {"backend LogEvent GD_LVL_Retry0", R"(gamestats ProgressionEvent {"level":"0","status":5})",
        "gamestats DesignEvent GD_LVL_Retry0"},
       {"FB_ProgressionEvent :GD_LVL_Retry0", "GA_ProgressionEvent :GD_LVL_Retry0"}},
  };
  for (const Case& c : cases) {
    rf::testing::AnalyticsWorld w;
    AnalyticsManager& am = w.Facade();
    // ProgressionEvent sends its backend half only when a registered bootstrap is initialised,
    // unlike the family operations, which reach the backend without one. Setting the flag by hand,
    // with no frames run, keeps the start-up chain's own events out of the expected list.
    if (c.backendUp) w.Bootstrap().firebaseInitialized = true;
    am.ProgressionEvent(c.id, c.level);
    EXPECT_EQ(w.SentEvents(), c.events) << c.id << "," << c.level;
    EXPECT_EQ(w.logs, c.logs);
  }
}

TEST(ProgressionTable, StatusTexts) {
  const char* texts[] = {
      "", "GD_LVL_Start", "GD_LVL_Complete", "GD_LVL_Fail", "GD_LVL_Tie", "GD_LVL_Retry", ""};
  // Goes one past each end of the known range, 0 and 6, to show that an unknown id gives an empty
  // text and does not read outside a table.
  for (int id = 0; id <= 6; ++id) EXPECT_EQ(ProgressionStatusText(id), texts[id]) << id;
  EXPECT_EQ(ProgressionStatusText(-1), "");
}

TEST_F(Events, TheFirstFacadeStaysRegisteredAndSurvivesSceneChanges) {
  AnalyticsManager& first = Facade();
  Facade();
  EXPECT_EQ(AnalyticsManager::instance.get(), &first);
  // Being in the persistent scene is what keeps the facade alive when the game loads another
  // scene.
  EXPECT_EQ(first.gameObject().scene().handle, e.persistentScene().id.handle);
}

TEST_F(Events, GameAnalyticsEventsCountsMissionsAndKeepsTheNumberReadAtCreation) {
  sdk::GameStatsSdk().Initialize();
  // The AnalyticsWorld constructor does not reset this registration, and a leftover one would make
  // the reporter created next count as the duplicate.
  GameAnalyticsEvents::Instance.reset();
  auto& reporter = e.CreateObject("ga").AddComponent<GameAnalyticsEvents>();
  EXPECT_EQ(PlayerPrefs::GetInt("Mission"), 1) << "a fresh install starts at 1";
  reporter.OnLevelStarted();
  reporter.OnLevelComplete();
  EXPECT_EQ(PlayerPrefs::GetInt("Mission"), 2);
  reporter.OnLevelFail();
  reporter.OnLevelRestart();
  auto lines = SdkLines("gamestats", "ProgressionEvent");
  // Four calls but three lines: OnLevelRestart sends nothing. The score is 1 in all three, even
  // after completion has raised the stored counter to 2, because the reporter keeps the number it
  // read when it was created.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["args"],
            (nlohmann::json{{"status", 1}, {"level", "lvl Start"}, {"score", 1}}));
  EXPECT_EQ(lines[1]["args"],
            (nlohmann::json{{"status", 2}, {"level", "lvl Completed"}, {"score", 1}}));
  EXPECT_EQ(lines[2]["args"], (nlohmann::json{{"status", 3}, {"level", "lvl Fail"}, {"score", 1}}));

  // A second reporter reads the counter, then its object goes.
  auto& dup = e.CreateObject("ga2").AddComponent<GameAnalyticsEvents>();
  // The duplicate has already read the raised counter by the time it is found to be one. Its
  // object goes only once a frame has run, so the lookup by name has to come after Frames(1).
  EXPECT_EQ(dup.gameLevel, 2);
  Frames(1);
  EXPECT_EQ(GameAnalyticsEvents::Instance.get(), &reporter);
  EXPECT_EQ(e.Find("ga2"), nullptr);
}

TEST_F(Events, DataHooksOnlyLog) {
  e.CreateObject("data").AddComponent<Data_GP>();
  Frames(1);
  Data_GP::CoinsAddition(50);
  Data_GP::GoldAddition(-2);
  Data_GP::SendImpressionName("Interstitial", "Shown");
  Data_GP::SendExcaptionName("Shop", "x");
  Data_GP::RewardedAdWatched();  // no callback registered: nothing
  int shown = 0;
  Data_GP::RewardedAdShown = [&] { ++shown; };
  Data_GP::RewardedAdWatched();
  // The callback is static and refers to the local counter. Left in place, it would outlive this
  // test and point to a dead variable.
  Data_GP::RewardedAdShown = nullptr;
  EXPECT_EQ(shown, 1);
  // Four lines for the whole sequence: the first comes from the component itself, and neither
  // SendExcaptionName nor RewardedAdWatched logs anything.
  EXPECT_EQ(logs, (std::vector<std::string>{"I Exist", "50 Coins Added", "-2 Gold Added",
                                            "Interstitial Shown"}));
  EXPECT_TRUE(SdkLines().empty());
}

}  // namespace
