// The scenario parser on arbitrary JSON: a bad scenario is an error naming
// where, never a fault.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "app/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
  if (doc.is_discarded()) return 0;
  auto scenario = rf::app::ParseScenario(doc, "fuzz.json");
  if (!scenario) (void)scenario.error().size();
  return 0;
}
