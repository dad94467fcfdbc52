// The device's memory, as the phone's activity manager and system info report
// it. Offline the profile can set both (device.availMem in bytes,
// device.totalMemMB); unset, they are the machine's own. Each reading is a
// "device" trace line.
#pragma once

#include <cstdint>

namespace rf::platform {

// Free memory now, in bytes (the activity manager's availMem).
int64_t AvailableMemoryBytes();
// Total system memory in MB.
int64_t SystemMemorySizeMB();

}  // namespace rf::platform
