// Replacing a file whole and atomically (temporary file, flushed to disk,
// renamed over it), so a crash leaves the old file or the new one, never half
// of one.
#pragma once

#include <string>

#include "engine/core/result.h"

namespace rf {

// The message names the file that failed (the temporary one or `path`).
Status ReplaceFile(const std::string& path, const std::string& bytes);

}  // namespace rf
