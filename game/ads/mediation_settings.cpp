/*
 * Reads the mediation settings file into a struct, driven by a table that pairs each JSON key with
 * its member, its format check and the wording of its error. LoadMediationSettings returns every
 * field empty when the file cannot be read or is not a JSON object. Otherwise each setting is
 * judged by itself, so one bad entry leaves the others in force.
 */
#include "game/ads/mediation_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/game_api.h"

using namespace rf;

namespace {

constexpr size_t kSdkKeyLength = 86;
constexpr size_t kAdUnitIdLength = 16;

struct Setting {
  const char* key;
  std::string MediationSettings::*value;
  bool (*valid)(const std::string&);
  const char* form;
};

// A new setting needs a row here as well as a member in the struct; the loader fills no field that
// has no row.
const Setting kSettings[] = {
    {"sdkKey", &MediationSettings::sdkKey, IsMediationSdkKey,
     "86 letters, digits, hyphens or underscores"},
    {"interstitialAdUnitId", &MediationSettings::interstitialAdUnitId, IsMediationAdUnitId,
     "16 lowercase hexadecimal digits"},
    {"rewardedAdUnitId", &MediationSettings::rewardedAdUnitId, IsMediationAdUnitId,
     "16 lowercase hexadecimal digits"},
    {"bannerAdUnitId", &MediationSettings::bannerAdUnitId, IsMediationAdUnitId,
     "16 lowercase hexadecimal digits"},
    {"mrecAdUnitId", &MediationSettings::mrecAdUnitId, IsMediationAdUnitId,
     "16 lowercase hexadecimal digits"},
    {"appOpenAdUnitId", &MediationSettings::appOpenAdUnitId, IsMediationAdUnitId,
     "16 lowercase hexadecimal digits"},
};

}  // namespace

bool IsMediationSdkKey(const std::string& text) {
  return text.size() == kSdkKeyLength &&
         text.find_first_not_of(
             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
             std::string::npos;
}

bool IsMediationAdUnitId(const std::string& text) {
  return text.size() == kAdUnitIdLength &&
         text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

MediationSettings LoadMediationSettings() {
  MediationSettings out;
  const std::string path = engine().contentDir + "/settings/mediation.json";
  std::ifstream in(path);
  // The false argument turns parse exceptions off: malformed text yields a discarded value, which
  // the next test catches.
  nlohmann::json doc = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  if (!in || doc.is_discarded() || !doc.is_object()) {
    Debug::LogError(path + (!in ? ": cannot be read" : ": not a JSON object") +
                    "; mediation ads are off");
    return out;
  }
  for (const Setting& s : kSettings) {
    auto it = doc.find(s.key);
    if (it == doc.end()) {
      Debug::LogError(path + ": missing \"" + s.key + "\"");
      continue;
    }
    // The type test comes first because get throws when the JSON value is not a string.
    if (!it->is_string() || !s.valid(it->get<std::string>())) {
      Debug::LogError(path + ": \"" + s.key + "\" must be a text of " + s.form);
      continue;
    }
    out.*s.value = it->get<std::string>();
  }
  return out;
}
