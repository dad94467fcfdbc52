// The developer panel's level select: any level of the cycle, or any sandbox
// scene beside the build list (scenes/sandbox*.json). A cycle level becomes the
// stored level, as the game's own level buttons do, so the game goes on from
// it; a sandbox leaves the stored level as it is.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace rf::app {

struct SelectableScenes {
  std::vector<std::string> cycle;      // level001, level002, ... as the cycle runs
  std::vector<std::string> sandboxes;  // by name
};

SelectableScenes ListSelectableScenes(Engine& engine);
// Asks for the load, which happens at the end of this frame.
Status SelectScene(Engine& engine, const std::string& scene);

}  // namespace rf::app
