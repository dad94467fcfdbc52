// Child processes started straight from an argument list: no shell, so an
// argument with spaces, quotes or semicolons reaches the program as one word.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/core/result.h"

namespace rf::platform {

// Starts `program` (looked up on PATH) with `args` as its arguments.
Result<pid_t> Spawn(const std::string& program, const std::vector<std::string>& args);
// Waits for a child started by Spawn; its exit code, or why there is none.
Result<int> WaitFor(pid_t pid);
// Spawn, with the child reaped on a thread of its own so it never lingers.
Status SpawnDetached(const std::string& program, const std::vector<std::string>& args);

}  // namespace rf::platform
