// The device's wall clock as the SDK stand-ins see it: the machine's clock,
// or (profile key backend.clock) a fixed starting instant, so that traces that
// print times come out the same on every run.
#pragma once

#include <optional>
#include <string>

namespace rf::sdk {

// "2024-05-01T12:00:00Z" to seconds since 1970 (UTC); nothing for other texts.
std::optional<double> ParseUtcTime(const std::string& text);
// Seconds since 1970 as "2024-05-01 12:00:00" (UTC, whole seconds).
std::string DateTimeText(double epochSeconds);

class DeviceClock {
 public:
  // `setting`: "real" or a UTC time; `realtime`: the engine's real seconds now.
  DeviceClock(const std::string& setting, double realtime);
  double Now(double realtime) const { return start_ + (realtime - realtimeAtStart_); }

 private:
  double start_ = 0;
  double realtimeAtStart_ = 0;
};

}  // namespace rf::sdk
