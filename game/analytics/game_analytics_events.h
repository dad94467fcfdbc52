// A stand-alone progression reporter to the game-analytics SDK with its own
// level counter, stored under "Mission". Nothing in the game calls it; scenes
// may bind its operations to their events.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"

class GameAnalyticsEvents : public rf::Behaviour {
 public:
  static inline rf::Ref<GameAnalyticsEvents> Instance;
  int32_t gameLevel = 0;  // read once at creation; later events carry it unchanged

  void Awake() override;
  void GetLevelNumber();
  void UpgradeLevelNumber();
  void OnLevelStarted();
  void OnLevelComplete();
  void OnLevelFail();
  void OnLevelRestart() {}
};
