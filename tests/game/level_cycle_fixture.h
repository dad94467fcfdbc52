// A game with the start-up objects and code-made level scenes: each level has
// a LevelManager and a ragdoll switcher, as every level file does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_api.h"
#include "engine/ui/graphics.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/ragdoll/ragdoll_switcher_ab.h"

namespace rf::testing {

// Stands in for the level files: it lists the scene names and builds each scene's objects on
// request. Tests set broken to make one scene fail and clear it to let the next try succeed.
struct CodeLevels : SceneSource {
  std::vector<std::string> BuildList() const override {
    std::vector<std::string> names{"boot"};
    // LevelSceneName counts from 0, so the 51 names run from level001 for index 0 to level051 for
    // index 50.
    for (int i = 1; i <= 51; ++i) names.push_back(GameManager::LevelSceneName(i - 1));
    return names;
  }
  std::string broken;  // a scene that fails to build
  Status Build(Engine& e, const std::string& name) override {
    if (name == "boot") return {};
    // Returns before any object is made, so a failed build leaves nothing half built.
    if (name == broken) return Error{name + ".json: /objects/0: broken on purpose"};
    // There is no LevelManager here, so nothing in such a scene lifts the loading overlay.
    if (!name.starts_with("level")) {  // a scene outside the cycle, such as the sandbox
      e.CreateObject("Main Camera").tag = "MainCamera";
      return {};
    }
    auto& root = e.CreateObject("Level");
    root.AddComponent<LevelManager>();
    auto& sw = root.AddComponent<ragdollSwitcherAB>();
    // Empty objects are enough, as the tests look only at which of the two the switcher leaves
    // active.
    sw.oldRagdoll = &e.CreateObject("oldRagdoll", &root.transform());
    sw.newRagdoll = &e.CreateObject("newRagdoll", &root.transform());
    auto& cam = e.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 2, -10});
    return {};
  }
};

class LevelCycle : public ::testing::Test {
 protected:
  Engine e;
  std::vector<std::string> logs;
  GameManager* gm = nullptr;
  GameObject* levelScreen = nullptr;
  GameObject* rateUsPanel = nullptr;
  GameObject* loadErrorPanel = nullptr;
  GameObject* loadingPanel = nullptr;
  // Owned by the engine once SetUp has handed it over; this pointer only lets tests change broken
  // or read the build list.
  CodeLevels* source = nullptr;
  std::string startScene;  // what the launcher asks for; empty for the stored level

  void SetUp() override {
    // Listens from before the first scene, and the fixture never clears the list, so Count covers
    // the whole test so far.
    e.logListeners.push_back([this](LogLevel, const std::string& m) { logs.push_back(m); });
    auto levels = std::make_unique<CodeLevels>();
    source = levels.get();
    e.SetSceneSource(std::move(levels));
    ASSERT_TRUE(e.LoadSceneNow("boot"));
  }
  // Starts the game manager with the given stored state and waits for its level.
  void Boot(int index = -1, int number = -1) {
    // A negative argument leaves the key unwritten, which is how a test gets an empty store. A
    // negative stored index therefore has to be written through PlayerPrefs directly.
    if (index >= 0) PlayerPrefs::SetInt("CurrentLevel", index);
    if (number >= 0) PlayerPrefs::SetInt("currentLevelText", number);
    auto& go = e.CreateObject("GameManager");
    // Inactive until the fields are filled in, so the manager does not start with panels missing.
    go.SetActive(false);
    gm = &go.AddComponent<GameManager>();
    auto& caption = e.CreateObject("LevelText", &go.transform());
    gm->LevelText = &caption.AddComponent<Text>();
    levelScreen = &e.CreateObject("LevelScreen", &go.transform());
    levelScreen->SetActive(false);
    gm->LevelScreen = levelScreen;
    rateUsPanel = &e.CreateObject("rateUsPanel", &go.transform());
    rateUsPanel->SetActive(false);
    gm->rateUsPanel = rateUsPanel;
    loadErrorPanel = &e.CreateObject("loadErrorPanel", &go.transform());
    loadErrorPanel->SetActive(false);
    gm->loadErrorPanel = loadErrorPanel;
    // Left active, unlike the other panels, so a test that finds it hidden knows the start-up hid
    // it.
    loadingPanel = &e.CreateObject("loadingPanel", &go.transform());
    gm->loadingPanel = loadingPanel;
    // Read here once, so a test has to set startScene before it calls Boot.
    gm->startScene = startScene;
    auto& confetti = e.CreateObject("winParticles", &go.transform());
    confetti.SetActive(false);
    gm->winParticles = &confetti;
    go.SetActive(true);
    Frames(3);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(1.0 / 60);
  }
  // Rounds to the nearest frame, so 0.15 s is 9 frames even if the product falls a hair under 9.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  std::string Caption() const { return gm->LevelText->text; }
  // Matches whole lines, not parts of them.
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(logs.begin(), logs.end(), line));
  }
};

}  // namespace rf::testing
