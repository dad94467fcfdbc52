// A self-contained memory gate with its own threshold (MB).
#pragma once

#include <cstdint>

#include "engine/core/engine.h"

class RamCheck : public rf::Behaviour {
 public:
  int64_t availMemory = 0;          // MB, from the last isRamAvailable
  int64_t MinMemoryToShowAd = 200;  // MB; the gate needs more than this

  bool isRamAvailable();
};
