/*
 * Fetches one text from a JSON settings file, opening and parsing the file anew on each call.
 */
#include "game/ads/ad_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

rf::Result<std::string> LoadSettingText(const std::string& file, const std::string& key) {
  const std::string path = rf::engine().contentDir + "/settings/" + file;
  std::ifstream in(path);
  if (!in) return rf::Error{path + ": cannot be read"};
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) return rf::Error{path + ": not valid JSON"};
  // The object test comes first, so a file holding a list is reported as missing the key.
  if (!doc.is_object() || !doc.contains(key)) return rf::Error{path + ": missing \"" + key + "\""};
  if (!doc[key].is_string() || doc[key].get<std::string>().empty())
    return rf::Error{path + ": \"" + key + "\" must be a non-empty text"};
  return doc[key].get<std::string>();
}
