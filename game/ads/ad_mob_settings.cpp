/*
 * Reads the ad network's settings file and turns it into an AdNetworkSettings, or into an error
 * naming the place and the key. LoadAdNetworkSettings fetches the text and ReadAdNetworkSettings
 * checks it, using ReadId for the single ids and ReadDevices for the list. The first failed check
 * ends the reading, so a caller gets a complete set or none.
 */
#include "game/ads/ad_mob_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/engine.h"

using rf::Error;
using Json = nlohmann::json;

namespace {

bool IsTestDeviceId(const std::string& id) {
  // The letters must be upper case: 32 digits with one "a" among them fail, and so do 31 valid
  // ones.
  return id.size() == 32 && id.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// A unit id is one word: a stray space or line break would reach the SDK.
bool IsIdentifier(const std::string& id) {
  return !id.empty() && id.find_first_of(" \t\r\n") == std::string::npos;
}

rf::Status ReadId(const Json& doc, const char* key, const std::string& where, std::string& out) {
  auto it = doc.find(key);
  if (it == doc.end()) return Error{where + ": missing \"" + key + "\""};
  // The type is tested first because get<std::string>() throws on a number or a list.
  if (!it->is_string() || !IsIdentifier(it->get<std::string>()))
    return Error{where + ": \"" + key + "\" must be a non-empty text without spaces"};
  out = it->get<std::string>();
  return {};
}

rf::Status ReadDevices(const Json& doc, const std::string& where, std::vector<std::string>& out) {
  auto it = doc.find("testDeviceIds");
  if (it == doc.end()) return Error{where + ": missing \"testDeviceIds\""};
  const std::string bad =
      where + ": \"testDeviceIds\" must be a list of texts of 32 uppercase hexadecimal digits";
  if (!it->is_array()) return Error{bad};
  // An empty list passes. Entries ahead of a bad one are already in out when the error returns,
  // but the caller then drops the whole result.
  for (const Json& id : *it) {
    if (!id.is_string() || !IsTestDeviceId(id.get<std::string>())) return Error{bad};
    out.push_back(id.get<std::string>());
  }
  return {};
}

}  // namespace

rf::Result<AdNetworkSettings> ReadAdNetworkSettings(const std::string& text,
                                                    const std::string& where) {
  // The false turns parse exceptions off; bad text gives a discarded value instead.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) return Error{where + ": not valid JSON"};
  if (!doc.is_object()) return Error{where + ": expected an object of settings"};
  AdNetworkSettings s;
  // Pairs each key with the field it fills; with several keys wrong, the earliest here is the one
  // reported.
  const std::pair<const char*, std::string*> ids[] = {{"appId", &s.appId},
                                                      {"collapsBannerID", &s.collapsBannerID},
                                                      {"bannerID", &s.bannerID},
                                                      {"BigBannerID", &s.BigBannerID},
                                                      {"interstitialID", &s.interstitialID},
                                                      {"rewardedID", &s.rewardedID},
                                                      {"appOpenID", &s.appOpenID}};
  for (auto& [key, field] : ids)
    if (rf::Status st = ReadId(doc, key, where, *field); !st) return Error{st.error()};
  if (rf::Status st = ReadDevices(doc, where, s.testDeviceIds); !st) return Error{st.error()};
  return s;
}

rf::Result<AdNetworkSettings> LoadAdNetworkSettings() {
  const std::string path = rf::engine().contentDir + "/settings/adnetwork.json";
  std::ifstream in(path);
  if (!in) return Error{path + ": cannot be read"};
  std::stringstream text;
  // An empty file leaves text empty, which the parser then refuses as not valid JSON.
  text << in.rdbuf();
  return ReadAdNetworkSettings(text.str(), path);
}
