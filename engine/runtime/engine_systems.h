// The engine systems other than the display's: physics (with the content's
// physics settings), audio, animation and the kits' shared assets. Installed
// before the first scene loads; the app and the tests that stand up a game world use it.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace rf {

// `silent`: no audio device (headless runs).
Status InstallEngineSystems(Engine& engine, const std::string& contentDir, bool silent);

}  // namespace rf
