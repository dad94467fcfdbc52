// Adds every SDK stand-in to the engine at start-up, after the profile, so
// that SDK threads find them in place and never add one themselves.
#pragma once

#include "engine/core/engine.h"

namespace rf::sdk {

void InstallStandIns(Engine& engine);

}  // namespace rf::sdk
