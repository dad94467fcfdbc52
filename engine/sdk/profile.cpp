/*
 * Looks up SDK settings in the running engine and writes SDK calls and callbacks to its trace,
 * calls going through the outbox recorder first.
 */
#include "engine/sdk/profile.h"

#include "engine/sdk/outbox_recorder.h"
#include "engine/sdk/profile_keys.h"

namespace rf::sdk {

const SdkProfile& Profile() {
  static const SdkProfile empty;
  const SdkProfile* p = engine().GetSystem<SdkProfile>();
  return p ? *p : empty;
}

// The profile's own value wins, then the key table's fallback; a key in neither gives an empty
// text.
std::string ProfileSetting(const std::string& key) {
  const ProfileKey* k = FindProfileKey(key);
  return Profile().Get(key, k ? k->fallback : "");
}

void TraceCall(const std::string& sdk, const std::string& call, const nlohmann::json& args) {
  // The default argument is a null JSON value; it is written as {} so that args is an object.
  const nlohmann::json& given = args.is_null() ? nlohmann::json::object() : args;
  // Into the outbox before the trace: a call in the trace is a call stored.
  if (auto* outbox = engine().GetSystem<OutboxRecorder>()) outbox->Record(sdk, call, given);
  engine().TraceEvent("sdk", {{"sdk", sdk}, {"call", call}, {"args", given}});
}

void TraceCallback(const std::string& sdk, const std::string& cb, const nlohmann::json& args) {
  engine().TraceEvent(
      "sdk",
      {{"sdk", sdk}, {"cb", cb}, {"args", args.is_null() ? nlohmann::json::object() : args}});
}

}  // namespace rf::sdk
