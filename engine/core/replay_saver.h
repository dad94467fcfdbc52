// The app's recording of this session's input, reachable from the game: the
// settings window saves it for a bug report. Absent when nothing records.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace rf {

class ReplaySaver : public EngineSystem {
 public:
  // Writes the session so far as a scenario file in the data folder; its path.
  virtual Result<std::string> SaveReplay() = 0;
};

}  // namespace rf
