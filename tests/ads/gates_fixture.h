// The analytics fixture with the device gates' class-level state reset too.
#pragma once

#include "game/ads/check_internet_ping_gp.h"
#include "game/ads/memory_checker.h"
#include "tests/analytics/analytics_fixture.h"

namespace rf::testing {

constexpr int64_t kMB = 1048576;

struct GatesWorld : AnalyticsWorld {
  // These are class-level and would carry over from the previous world in the same process.
  GatesWorld() {
    MemoryChecker::IsAdShow = true;
    MemoryChecker::availMemory = 0;
    CheckInternetPing_GP::_instance.reset();
  }
  // Turns seconds into frames at 60 per second. Adding 0.5 rounds to the nearest frame, where the
  // cast alone could lose one to floating-point error.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  void SetKey(const std::string& key, const std::string& value) {
    e.GetSystem<sdk::SdkProfile>()->values[key] = value;
  }
  size_t Count(const std::string& sdk, const std::string& what) const {
    return SdkLines(sdk, what).size();
  }
};

struct GatesFixture : ::testing::Test, GatesWorld {};

}  // namespace rf::testing
