// The preference file on disk, read without trusting it (it is replaced whole
// through ReplaceFile). No Engine needed.
#pragma once

#include <string>

#include "engine/core/prefs_format.h"
#include "engine/core/result.h"

namespace rf {

struct PrefsFileRead {
  enum class State {
    Missing,     // nothing at the path: a first run
    Unreadable,  // something is there but cannot be read (permissions, a folder, a link loop)
    Damaged,     // read, but not a preference file (syntax, over the size limit)
    Read,
  };
  State state = State::Missing;
  std::string reason;  // Unreadable, Damaged: why
  ParsedPrefs parsed;  // Read
};

PrefsFileRead ReadPrefsFile(const std::string& path);
// `path`.corrupt-N for the first N not taken.
std::string FreeAsideName(const std::string& path);

}  // namespace rf
