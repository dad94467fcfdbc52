/*
 * Helpers for ads: a scripted run of fills and no-fills, calls held until their time, and profile
 * settings with fallbacks.
 */
#include "engine/sdk/ad_common.h"

#include <charconv>

#include "engine/sdk/profile.h"
#include "engine/sdk/profile_keys.h"

namespace rf::sdk {

// Takes one comma-separated entry a call and then stays on the last: "nofill,fill" answers false,
// then true from there on. A changed value starts again at its first entry.
bool FillPlan::Next(const std::string& value) {
  if (value != value_) {
    value_ = value;
    next_ = 0;
  }
  std::vector<std::string> entries;
  for (size_t start = 0;;) {
    size_t comma = value.find(',', start);
    entries.push_back(value.substr(start, comma == std::string::npos ? comma : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  size_t i = next_ < entries.size() ? next_ : entries.size() - 1;
  if (next_ < entries.size()) ++next_;
  return entries[i] != "nofill";
}

void DueCalls::At(double due, std::function<void()> fn) { due_.push_back({due, std::move(fn)}); }

void DueCalls::Run(double now) {
  // Due calls leave the queue before the first one runs, so a callback may use At freely; what it
  // adds waits for the next Run.
  std::vector<std::function<void()>> ready;
  for (size_t i = 0; i < due_.size();) {
    if (due_[i].at > now) {
      ++i;
      continue;
    }
    ready.push_back(std::move(due_[i].fn));
    due_.erase(due_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (auto& fn : ready) fn();
}

std::string AdSetting(const std::string& key) {
  const ProfileKey* k = FindProfileKey(key);
  return Profile().Get(key, k ? k->fallback : "");
}

double AdSettingNumber(const std::string& key) {
  std::string text = AdSetting(key);
  double value = 0;
  // Text that does not start with a number leaves the value at 0, and "30s" reads as 30.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string IdTail(const std::string& id) {
  return "..." + (id.size() > 4 ? id.substr(id.size() - 4) : id);
}

}  // namespace rf::sdk
