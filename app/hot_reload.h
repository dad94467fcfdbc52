// F5: the active scene again from disk, with its prefabs and shared assets
// (materials, sounds, ...) read afresh, and the camera left where it was. A
// scene that no longer builds is not loaded: the old one stays, and the level
// checker's lines say what is wrong and where.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace rf::app {

struct ReloadReport {
  std::string scene;
  bool reloaded = false;
  // Without a reload: why not (file and JSON path). After one: the level
  // checker's notes on the new scene, if any.
  std::vector<std::string> problems;
};

ReloadReport HotReload(Engine& engine);

}  // namespace rf::app
