// Offline stand-in for the game-analytics SDK. For now it records what it is
// asked in the trace; progression and design events come with analytics.
#pragma once

#include "engine/core/engine.h"

namespace rf::sdk {

class GameAnalytics : public EngineSystem {
 public:
  void Initialize();
  bool initialized() const { return initialized_; }
  int initializeCalls() const { return initializeCalls_; }

 private:
  bool initialized_ = false;
  int initializeCalls_ = 0;
};

// The engine's stand-in, installed on first use.
GameAnalytics& GameAnalyticsSdk();

}  // namespace rf::sdk
