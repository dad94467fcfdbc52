/*
 * Installs the engine's analytics system on first request and counts its initialisations; a
 * repeated Initialize is traced and warned about, but not refused.
 */
#include "engine/sdk/game_analytics.h"

#include "engine/core/game_api.h"
#include "engine/sdk/profile.h"

namespace rf::sdk {

void GameAnalytics::Initialize() {
  ++initializeCalls_;
  TraceCall("gameanalytics", "Initialize");
  if (initialized_) Debug::LogWarning("game analytics initialised more than once");
  initialized_ = true;
}

GameAnalytics& GameAnalyticsSdk() {
  if (auto* ga = engine().GetSystem<GameAnalytics>()) return *ga;
  return engine().AddSystem<GameAnalytics>();
}

}  // namespace rf::sdk
