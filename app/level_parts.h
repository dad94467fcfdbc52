// What every level scene must hold, checked on the loaded scene: one
// LevelManager and one ragdollSwitcherAB, a drag controller on the rig the
// switcher turns on and looking through the camera tagged "MainCamera" (one
// such camera), a ragdoll, solid ground tagged "ground" and side walls
// tagged "leftWall" and "rightWall".
#pragma once

#include <string>
#include <vector>

#include "app/scene_report.h"
#include "engine/core/engine.h"

namespace rf::app {

// `scene` is the scene's name ("level007"): its place in the cycle decides the rig.
void CheckLevelParts(Engine& engine, const std::string& scene,
                     const std::vector<GameObject*>& roots, SceneReport& report);

}  // namespace rf::app
