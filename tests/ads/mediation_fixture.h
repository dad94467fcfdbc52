// The gates fixture with the mediation ad manager, the interstitial gate and
// the level flow around them: code-made level scenes, and a game manager
// that plays them, as the start-up scene holds it.
#pragma once

#include <string>
#include <vector>

#include "game/ads/ads_manager.h"
#include "game/ads/touch_ad.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "tests/ads/gates_fixture.h"
#include "tests/game/level_cycle_fixture.h"

namespace rf::testing {

struct MediationWorld : GatesWorld {
  MediationWorld() {
    AdsManager::Insatance.reset();
    AdsManager::isInterstialAdPresent = true;
    TouchAd::Instance.reset();
    GameManager::instance.reset();
    LevelManager::instance.reset();
    e.SetSceneSource(std::make_unique<CodeLevels>());
    EXPECT_TRUE(e.LoadSceneNow("boot"));
  }
  // The manager with the gate under it, as in the start-up scene.
  AdsManager& Manager() {
    auto& go = e.CreateObject("AdsManager");
    ads = &go.AddComponent<AdsManager>();
    gate = &e.CreateObject("TouchAd", &go.transform()).AddComponent<TouchAd>();
    return *ads;
  }
  // The game manager, started on level001 (as the start-up scene's hand-over does).
  GameManager& Game() {
    auto& go = e.CreateObject("GameManager");
    gm = &go.AddComponent<GameManager>();
    Frames(3);
    return *gm;
  }
  // Manager up, SDK initialised, first interstitial loaded (or failed).
  void StartAds() {
    Manager();
    Seconds(0.7);
  }
  std::string Scene() const { return e.GetActiveScene().name; }
  static int Occurrences(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  // Game times of one stand-in's call or callback, in order.
  std::vector<double> Times(const std::string& sdk, const std::string& what) const {
    std::vector<double> out;
    for (auto& line : SdkLines(sdk, what)) out.push_back(line["t"].get<double>());
    return out;
  }

  AdsManager* ads = nullptr;
  TouchAd* gate = nullptr;
  GameManager* gm = nullptr;
};

struct MediationFixture : ::testing::Test, MediationWorld {};

}  // namespace rf::testing
