#include "engine/sdk/profile.h"

namespace rf::sdk {

const SdkProfile& Profile() {
  static const SdkProfile empty;
  const SdkProfile* p = engine().GetSystem<SdkProfile>();
  return p ? *p : empty;
}

void TraceCall(const std::string& sdk, const std::string& call, const nlohmann::json& args) {
  engine().TraceEvent(
      "sdk",
      {{"sdk", sdk}, {"call", call}, {"args", args.is_null() ? nlohmann::json::object() : args}});
}

void TraceCallback(const std::string& sdk, const std::string& cb, const nlohmann::json& args) {
  engine().TraceEvent(
      "sdk",
      {{"sdk", sdk}, {"cb", cb}, {"args", args.is_null() ? nlohmann::json::object() : args}});
}

}  // namespace rf::sdk
