/*
 * Records game statistics calls and checks that Initialize came first. Each event is recorded
 * before Ready is asked, so an early one still leaves its line; the warning about it comes once,
 * however many follow.
 */
#include "engine/sdk/game_stats.h"

#include "engine/core/game_api.h"

namespace rf::sdk {

void GameStats::Initialize() {
  ++initializeCalls_;
  Call("Initialize");
  // Tested before the flag is set, so the first call stays silent and each later one warns.
  if (initialized_) Warn("initialised more than once");
  initialized_ = true;
}

bool GameStats::Ready(const char* what) {
  if (initialized_) return true;
  if (!warnedEarly_) Warn(std::string(what) + " before Initialize: dropped, as are later ones");
  warnedEarly_ = true;
  return false;
}

void GameStats::ProgressionEvent(int32_t status, const std::string& level,
                                 std::optional<int32_t> score) {
  nlohmann::json args = {{"status", status}, {"level", level}};
  if (score) args["score"] = *score;
  Call("ProgressionEvent", args);
  Ready("a progression event");
}

void GameStats::DesignEvent(const std::string& name) {
  Call("DesignEvent", {{"name", name}});
  Ready("a design event");
}

GameStats& GameStatsSdk() { return StandInOf<GameStats>(engine()); }

}  // namespace rf::sdk
