// The engine systems other than the display's: physics (with the content's
// physics settings), audio, animation and the kits' shared assets, each when
// this build has it. Installed before the first scene loads.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace rf::app {

// `silent`: no audio device (headless runs).
Status InstallEngineSystems(Engine& engine, const std::string& contentDir, bool silent);

}  // namespace rf::app
