/*
 * Finds which scenes can be opened, cycle levels through the build list and sandboxes through the
 * content folder, and turns a chosen name into a load. SelectScene rebuilds both lists on every
 * call and looks in the cycle first, so a name found in both opens as a level. Either way of
 * opening first stops a win under way on the GameManager, if there is one.
 */
#include "app/level_select.h"

#include <algorithm>
#include <filesystem>

#include "engine/io/scene_files.h"
#include "game/flow/game_manager.h"

namespace rf::app {

namespace {

constexpr std::string_view kSandboxPrefix = "sandbox";

std::vector<std::string> CycleLevels(Engine& engine) {
  std::vector<std::string> out;
  // The list's size is also the next index to ask for, so the cycle ends at the first gap: with
  // indices 0 to 4 in the build list and 5 absent, five names come out, even if 6 exists.
  while (engine.BuildIndexOf(GameManager::LevelSceneName(static_cast<int>(out.size()))) >= 0)
    out.push_back(GameManager::LevelSceneName(static_cast<int>(out.size())));
  return out;
}

std::vector<std::string> SandboxScenes(const SceneFiles& files) {
  std::vector<std::string> out;
  std::error_code ec;
  // With `ec` passed, a folder that cannot be opened gives an empty range instead of an exception.
  for (const auto& entry :
       std::filesystem::directory_iterator(files.contentDir() + "/scenes", ec)) {
    std::string stem = entry.path().stem().string();
    if (entry.path().extension() == ".json" && stem.starts_with(kSandboxPrefix))
      out.push_back(stem);
  }
  // Directory iteration has no set order, so the names are sorted to keep the list stable.
  std::sort(out.begin(), out.end());
  return out;
}

// A win under way would carry on into the next level after the jump.
void StopWinRoad(GameManager& gm) {
  gm.CancelInvoke();
  gm.isWin = false;
}

void OpenCycleLevel(Engine& engine, int index) {
  GameManager::setCurrentLevel(index);
  // The stored text counts from one: index 0 is stored as 1.
  GameManager::setCurrentLevelText(index + 1);
  if (GameManager* gm = GameManager::Instance()) {
    StopWinRoad(*gm);
    gm->reloadLevel();  // loads the stored level, with its caption
    return;
  }
  engine.LoadScene(GameManager::LevelSceneName(index));
}

void OpenSandbox(Engine& engine, SceneFiles& files, const std::string& scene) {
  files.AllowOutsideBuildList(scene);
  if (GameManager* gm = GameManager::Instance()) {
    StopWinRoad(*gm);
    gm->startScene = scene;  // a scene opened in place of the cycle: no level caption
  }
  engine.LoadScene(scene);
}

}  // namespace

SelectableScenes ListSelectableScenes(Engine& engine) {
  SceneFiles* files = SceneFiles::Of(engine);
  if (!files) return {};
  return {CycleLevels(engine), SandboxScenes(*files)};
}

Status SelectScene(Engine& engine, const std::string& scene) {
  SceneFiles* files = SceneFiles::Of(engine);
  if (!files) return Error{"no scene files are installed"};
  SelectableScenes choice = ListSelectableScenes(engine);
  auto level = std::find(choice.cycle.begin(), choice.cycle.end(), scene);
  if (level != choice.cycle.end()) {
    // CycleLevels adds names in index order from 0, so the position in the list is the level
    // index.
    OpenCycleLevel(engine, static_cast<int>(level - choice.cycle.begin()));
    return {};
  }
  if (std::find(choice.sandboxes.begin(), choice.sandboxes.end(), scene) !=
      choice.sandboxes.end()) {
    OpenSandbox(engine, *files, scene);
    return {};
  }
  return Error{"'" + scene + "' is neither a level of the cycle nor a sandbox in " +
               files->contentDir() + "/scenes"};
}

}  // namespace rf::app
