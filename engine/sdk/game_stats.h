// Offline stand-in for the game-analytics SDK: initialise once, then
// progression events (a status and up to one progression level, with an
// optional score) and design events. Each call is an "sdk" trace line of
// sdk "gamestats"; events sent before Initialize are dropped with a warning,
// as the real service ignores an uninitialised client.
#pragma once

#include <optional>
#include <string>

#include "engine/sdk/stand_in.h"

namespace rf::sdk {

// The service's progression status numbering.
enum class ProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

class GameStats final : public StandIn {
 public:
  explicit GameStats(Engine& engine) : StandIn(engine, "gamestats") {}
  void Initialize();
  // `status` as the caller passes it: codes the service does not number are sent as given.
  void ProgressionEvent(int32_t status, const std::string& level,
                        std::optional<int32_t> score = std::nullopt);
  void DesignEvent(const std::string& name);
  bool initialized() const { return initialized_; }
  int initializeCalls() const { return initializeCalls_; }

 private:
  bool Ready(const char* what);
  bool initialized_ = false;
  bool warnedEarly_ = false;
  int initializeCalls_ = 0;
};

GameStats& GameStatsSdk();

}  // namespace rf::sdk
