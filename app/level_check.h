// The level checker: every scene of the build list loads without an error,
// and every level has a LevelManager, a drag controller and a ragdoll the
// drag can reach from its camera, with no physics object of zero or absurd
// scale, position, size or mass. One line per problem.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace rf::app {

// What is wrong with the scenes of the engine's build list; empty when nothing is.
std::vector<std::string> CheckLevels(Engine& engine);
// The same checks for the loaded active scene, when it is a level; empty for
// any other scene (a sandbox, the start-up scene).
std::vector<std::string> CheckActiveLevel(Engine& engine);

}  // namespace rf::app
