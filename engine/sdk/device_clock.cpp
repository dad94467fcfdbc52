/*
 * Converts between UTC text and seconds since 1970, and picks the clock's starting instant. A
 * setting that does not parse as a time, "real" included, starts from the machine's clock, read
 * once; after that only the engine's realtime moves the clock.
 */
#include "engine/sdk/device_clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace rf::sdk {

std::optional<double> ParseUtcTime(const std::string& text) {
  std::tm tm{};
  char z = 0;
  int used = 0;
  // %n is not counted in the result, hence 7; `used` then rules out text after the Z.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &z, &used) != 7 ||
      z != 'Z' || used != static_cast<int>(text.size()))
    return std::nullopt;
  if (tm.tm_year < 1970 || tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 ||
      tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59)
    return std::nullopt;
  int day = tm.tm_mday;
  // timegm counts years from 1900 and months from 0: May 2024 becomes 124 and 4.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  std::time_t t = timegm(&tm);
  if (tm.tm_mday != day) return std::nullopt;  // 2024-02-30 rolled over into March
  return static_cast<double>(t);
}

std::string DateTimeText(double epochSeconds) {
  // floor keeps times before 1970 right: -0.5 becomes -1, the last second of 1969.
  std::time_t t = static_cast<std::time_t>(std::floor(epochSeconds));
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

DeviceClock::DeviceClock(const std::string& setting, double realtime) : realtimeAtStart_(realtime) {
  if (auto fixed = ParseUtcTime(setting)) {
    start_ = *fixed;
    return;
  }
  using namespace std::chrono;
  start_ = duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace rf::sdk
