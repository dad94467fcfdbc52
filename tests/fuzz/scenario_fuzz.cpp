// The scenario parser on arbitrary text: a bad scenario is an error naming
// where, never a fault.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto scenario = rf::app::ParseScenarioText(text, "fuzz.json");
  if (!scenario) (void)scenario.error().size();
  return 0;
}
