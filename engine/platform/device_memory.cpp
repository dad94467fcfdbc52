/*
 * Reads memory sizes from the profile if it holds a whole number for them and from /proc/meminfo
 * otherwise. FromProfile makes that choice and calls its fallback only when needed. Both public
 * functions trace the result before returning it, including the -1 that stands for an unknown
 * size.
 */
#include "engine/platform/device_memory.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/sdk/profile.h"

namespace rf::platform {

namespace {

constexpr int64_t kMB = 1048576;

// A /proc/meminfo entry ("MemAvailable:  123456 kB") in bytes; -1 when absent.
int64_t MeminfoBytes(const std::string& name) {
  std::ifstream in("/proc/meminfo");
  for (std::string line; std::getline(in, line);) {
    // The colon keeps a name from matching a longer one that begins with it.
    if (line.rfind(name + ":", 0) != 0) continue;
    std::istringstream fields(line.substr(name.size() + 1));
    int64_t kb = -1;
    fields >> kb;
    return kb < 0 ? -1 : kb * 1024;
  }
  return -1;
}

// The profile's whole number for `key`, or `fallback` when unset.
template <class F>
int64_t FromProfile(const char* key, F fallback) {
  std::string text = sdk::Profile().Get(key);
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The entire text must be a number: "512MB" gives the fallback.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return fallback();
  return value;
}

}  // namespace

int64_t AvailableMemoryBytes() {
  int64_t bytes = FromProfile("device.availMem", [] {
    // MemFree stands in where there is no MemAvailable entry.
    int64_t b = MeminfoBytes("MemAvailable");
    return b < 0 ? MeminfoBytes("MemFree") : b;
  });
  sdk::TraceCall("device", "GetMemoryInfo", {{"availMem", bytes}});
  return bytes;
}

int64_t SystemMemorySizeMB() {
  int64_t mb = FromProfile("device.totalMemMB", [] {
    int64_t b = MeminfoBytes("MemTotal");
    return b < 0 ? int64_t{-1} : b / kMB;
  });
  sdk::TraceCall("device", "SystemMemorySize", {{"mb", mb}});
  return mb;
}

}  // namespace rf::platform
