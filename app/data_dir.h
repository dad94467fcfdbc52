// The folder for preferences and SDK outboxes: --data-dir, else SDL's per-user
// pref path, else $XDG_DATA_HOME/ragfling or ~/.local/share/ragfling. Created
// when missing.
#pragma once

#include <string>

#include "engine/core/result.h"

namespace rf::app {

Result<std::string> ResolveDataDir(const std::string& requested);

}  // namespace rf::app
