/*
 * Reports level start, completion and failure with a level number kept in PlayerPrefs. Awake loads
 * the number into gameLevel, the three events send that copy, and completion advances only the
 * stored counter. The two therefore differ after a win until GetLevelNumber runs again.
 */
#include "game/analytics/game_analytics_events.h"

#include "engine/core/game_api.h"
#include "engine/core/player_prefs.h"
#include "engine/reflect/register.h"
#include "engine/sdk/game_stats.h"

using namespace rf;

namespace {
constexpr const char* kMission = "Mission";

void Report(sdk::ProgressionStatus status, const char* level, int32_t score) {
  sdk::GameStatsSdk().ProgressionEvent(static_cast<int32_t>(status), level, score);
}
}  // namespace

void GameAnalyticsEvents::Awake() {
  // A duplicate still reads the counter and asks to survive before it goes.
  if (Instance)
    Destroy(&gameObject());
  else
    Instance = this;
  GetLevelNumber();
  DontDestroyOnLoad(gameObject());
}

void GameAnalyticsEvents::GetLevelNumber() {
  // A counter at 0 is raised to 1 first, so reported levels start at 1.
  if (PlayerPrefs::GetInt(kMission) == 0) UpgradeLevelNumber();
  gameLevel = PlayerPrefs::GetInt(kMission);
}

void GameAnalyticsEvents::UpgradeLevelNumber() {
  // Changes the stored value only; gameLevel keeps what it last read.
  PlayerPrefs::SetInt(kMission, PlayerPrefs::GetInt(kMission) + 1);
}

void GameAnalyticsEvents::OnLevelStarted() {
  Report(sdk::ProgressionStatus::Start, "lvl Start", gameLevel);
}

void GameAnalyticsEvents::OnLevelComplete() {
  // With 4 stored and loaded, this reports 4 and the next line stores 5, while gameLevel stays 4.
  Report(sdk::ProgressionStatus::Complete, "lvl Completed", gameLevel);
  UpgradeLevelNumber();
}

void GameAnalyticsEvents::OnLevelFail() {
  Report(sdk::ProgressionStatus::Fail, "lvl Fail", gameLevel);
}

RF_COMPONENT(GameAnalyticsEvents, Behaviour) {
  t.staticField("Instance", &GameAnalyticsEvents::Instance);
  t.field("gameLevel", &GameAnalyticsEvents::gameLevel);
  t.op("GetLevelNumber", &GameAnalyticsEvents::GetLevelNumber);
  t.op("UpgradeLevelNumber", &GameAnalyticsEvents::UpgradeLevelNumber);
  t.op("OnLevelStarted", &GameAnalyticsEvents::OnLevelStarted);
  t.op("OnLevelComplete", &GameAnalyticsEvents::OnLevelComplete);
  t.op("OnLevelFail", &GameAnalyticsEvents::OnLevelFail);
  t.op("OnLevelRestart", &GameAnalyticsEvents::OnLevelRestart);
}
