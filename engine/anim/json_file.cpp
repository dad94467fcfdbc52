/*
 * Builds content file paths and reads JSON from them, returning failures as errors that begin with
 * the file path.
 */
#include "engine/anim/json_file.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace rf {

std::string ContentFileOf(const std::string& contentDir, const std::string& assetPath) {
  return contentDir + "/" + assetPath + ".json";
}

Result<Json> ReadJsonFile(const std::string& file) {
  std::ifstream in(file);
  if (!in) return Error{file + ": cannot be opened"};
  std::stringstream text;
  text << in.rdbuf();
  // The flags turn parse exceptions off, so bad text yields a discarded value, and let comments be
  // skipped.
  Json j = Json::parse(text.str(), nullptr, false, true);
  if (j.is_discarded()) return Error{file + ": not valid JSON"};
  return j;
}

}  // namespace rf
