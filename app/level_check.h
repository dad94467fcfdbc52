// The level checker: every scene of the build list loads without an error,
// and every level has a LevelManager and a ragdoll. One line per problem.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace rf::app {

// What is wrong with the scenes of the engine's build list; empty when nothing is.
std::vector<std::string> CheckLevels(Engine& engine);

}  // namespace rf::app
