// The memory gate of the ad-network interstitial: free memory, measured
// afresh at every call, must exceed GlobalConstant.ram_value MB.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"

// Free memory in whole MB (1048576 bytes, truncated), logged as
// "availMemory  N" "MBs"; the measurement both memory gates share.
int64_t MeasureAvailableMemoryMB();

class MemoryChecker : public rf::Behaviour {
 public:
  static inline bool IsAdShow = true;     // cleared on devices under 3 GB; no gate reads it
  static inline int64_t availMemory = 0;  // MB, from the last isRamAvailable

  static bool isRamAvailable();
  void Start() override;

 private:
  void RemoveAd();
};
