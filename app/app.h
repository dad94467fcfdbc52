// One run of the game as the command line asks for it; returns the exit code
// (0 done, 1 a scenario step or the content failed, 2 a bad value).
#pragma once

#include "app/launch_options.h"

namespace rf::app {

int RunApp(const LaunchOptions& options);

}  // namespace rf::app
