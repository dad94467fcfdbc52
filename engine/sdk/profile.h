// The SDK profile: key=value settings that steer the offline SDK stand-ins
// (no fill, failure codes, slow network, ...), from content/settings/sdk.json
// and --sdk KEY=VALUE. Stand-ins look it up through the engine's systems.
#pragma once

#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"

namespace rf::sdk {

class SdkProfile : public EngineSystem {
 public:
  std::map<std::string, std::string> values;
  std::string Get(const std::string& key, const std::string& fallback = "") const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
  }
  bool Has(const std::string& key) const { return values.count(key) != 0; }
};

// The running engine's profile, or an empty one when none was installed.
const SdkProfile& Profile();
// A key's value in the running profile, or the value the key table gives it.
std::string ProfileSetting(const std::string& key);

// A trace argument that may be absent: the value, or null.
template <class T>
nlohmann::json OrNull(const std::optional<T>& v) {
  return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

// Writes one {"k": "sdk", "sdk": NAME, "call" | "cb": WHAT, "args": {...}} trace line.
// A call into an analytics service also goes to the outbox, when one is installed.
void TraceCall(const std::string& sdk, const std::string& call, const nlohmann::json& args = {});
void TraceCallback(const std::string& sdk, const std::string& cb, const nlohmann::json& args = {});

}  // namespace rf::sdk
