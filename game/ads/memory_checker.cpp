/*
 * Turns the platform's free-byte count into whole megabytes and compares it with a threshold;
 * isRamAvailable also leaves the reading in the static availMemory. Start separately compares the
 * total memory of the device with 3072 MB.
 */
#include "game/ads/memory_checker.h"

#include "engine/core/game_api.h"
#include "engine/platform/device_memory.h"
#include "engine/reflect/register.h"
#include "game/flow/global_constant.h"

using namespace rf;

namespace {
constexpr int64_t kBytesPerMB = 1048576;
constexpr int64_t kSmallDeviceMB = 3072;
}  // namespace

int64_t MeasureAvailableMemoryMB() {
  int64_t mb = platform::AvailableMemoryBytes() / kBytesPerMB;
  Debug::Log("availMemory  " + std::to_string(mb) + "MBs");
  return mb;
}

bool MemoryChecker::isRamAvailable() {
  availMemory = MeasureAvailableMemoryMB();
  // Strictly greater: a reading equal to ram_value is refused.
  return availMemory > GlobalConstant::ram_value;
}

void MemoryChecker::Start() {
  if (platform::SystemMemorySizeMB() < kSmallDeviceMB) RemoveAd();
}

void MemoryChecker::RemoveAd() { IsAdShow = false; }

RF_COMPONENT(MemoryChecker, Behaviour) {
  t.staticField("IsAdShow", &MemoryChecker::IsAdShow);
  t.staticField("availMemory", &MemoryChecker::availMemory);
}
