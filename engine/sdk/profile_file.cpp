/*
 * Reads the settings file into a map of texts and has CheckProfile judge the result before it is
 * returned.
 */
#include "engine/sdk/profile_file.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/sdk/profile_keys.h"

namespace rf::sdk {

Result<std::map<std::string, std::string>> ReadProfileFile(const std::string& contentDir) {
  std::string path = contentDir + "/settings/sdk.json";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::map<std::string, std::string>{};
  std::ifstream in(path);
  // With exceptions off, bad or empty input gives a discarded value, which the next check turns
  // into an error.
  auto doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) return Error{path + ": not valid JSON"};
  if (!doc.is_object()) return Error{path + ": expected an object of SDK settings"};
  std::map<std::string, std::string> values;
  for (auto& [key, value] : doc.items()) {
    if (value.is_object() || value.is_array() || value.is_null())
      return Error{path + ": " + key + ": expected a text, number or boolean"};
    // A text is taken without its quotes; others keep their JSON form, so true becomes "true" and
    // 5 becomes "5".
    values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  if (Status s = CheckProfile(values, path); !s) return Error{s.error()};
  return values;
}

}  // namespace rf::sdk
