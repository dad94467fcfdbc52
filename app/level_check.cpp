#include "app/level_check.h"

#include "engine/io/scene_files.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "game/flow/level_manager.h"
#include "game/ragdoll/ragdoll_ref.h"

namespace rf::app {

namespace {

// What a level scene must hold, checked on the loaded scene.
std::vector<std::string> MissingParts(Engine& engine, const std::string& name) {
  std::vector<std::string> out;
  if (engine.FindObjectsOfType<LevelManager>(true).empty())
    out.push_back(name + ": no LevelManager");
  if (engine.FindObjectsOfType<RagdollPuppet>(true).empty() ||
      engine.FindObjectsOfType<RagdollRef>(true).empty())
    out.push_back(name + ": no ragdoll (a RagdollPuppet under a RagdollRef)");
  return out;
}

}  // namespace

std::vector<std::string> CheckLevels(Engine& engine) {
  std::vector<std::string> problems;
  SceneFiles* files = SceneFiles::Of(engine);
  if (!files) return {"no scene files installed"};
  for (const std::string& name : files->BuildList()) {
    auto errors = files->CheckScene(engine, name);
    problems.insert(problems.end(), errors.begin(), errors.end());
    if (!errors.empty() || !name.starts_with("level")) continue;
    if (!engine.LoadSceneNow(name)) continue;  // its errors are listed above
    auto missing = MissingParts(engine, name);
    problems.insert(problems.end(), missing.begin(), missing.end());
  }
  return problems;
}

}  // namespace rf::app
