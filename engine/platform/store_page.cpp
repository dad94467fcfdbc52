/*
 * Reads the store settings from the content folder, checks them and builds the listing address out
 * of them. LoadStoreSettings stops at the first problem and returns it as an error, so a
 * StoreSettings it hands out has passed both IsHostName and IsApplicationId. StoreListingAddress
 * joins the parts without checking again, and identifier runs the whole load on each call.
 */
#include "engine/platform/store_page.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace rf::platform {

namespace {

constexpr const char* kStoreFile = "settings/store.json";
constexpr const char* kPath = "/store/apps/details";

// The cast matters: std::isalpha is undefined for a negative char, which a byte of non-ASCII text
// can be.
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

Result<std::string> TextSetting(const nlohmann::json& doc, const std::string& path,
                                const char* key) {
  // The presence check comes first because operator[] on a const JSON object requires the key to
  // exist.
  if (!doc.contains(key)) return Error{path + ": missing \"" + key + "\""};
  if (!doc[key].is_string()) return Error{path + ": \"" + key + "\" must be a text"};
  return doc[key].get<std::string>();
}

}  // namespace

bool IsApplicationId(std::string_view id) {
  int parts = 0;
  size_t start = 0;
  // With <= a trailing dot is still examined: for "com." the second round starts at 4, the size,
  // finds an empty part and refuses the id. An empty id fails the same way in the first round.
  while (start <= id.size()) {
    size_t dot = id.find('.', start);
    std::string_view part = id.substr(start, dot == std::string_view::npos ? id.npos : dot - start);
    if (part.empty() || !IsLetter(part.front())) return false;
    for (char c : part)
      if (!IsLetterOrDigit(c) && c != '_') return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts >= 2;
}

bool IsHostName(std::string_view host) {
  size_t colon = host.find(':');
  // Without a colon this takes the whole text; "localhost:8080" splits at 9 into the name and the
  // port "8080".
  std::string_view name = host.substr(0, colon);
  if (name.empty() || name.front() == '.' || name.front() == '-' || name.back() == '.' ||
      name.back() == '-' || name.find("..") != std::string_view::npos)
    return false;
  for (char c : name)
    if (!IsLetterOrDigit(c) && c != '-' && c != '.') return false;
  if (colon == std::string_view::npos) return true;
  std::string_view port = host.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

Result<StoreSettings> LoadStoreSettings(const std::string& contentDir) {
  const std::string path = contentDir + "/" + kStoreFile;
  std::ifstream in(path);
  if (!in) return Error{path + ": cannot be read"};
  // The false turns exceptions off, so malformed text comes back as a discarded value, tested on
  // the next line.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return Error{path + ": not a JSON object"};
  auto host = TextSetting(doc, path, "storeHost");
  if (!host) return Error{host.error()};
  if (!IsHostName(*host))
    return Error{path + ": \"storeHost\" must be a host name such as store.example.com, got '" +
                 *host + "'"};
  auto id = TextSetting(doc, path, "packageId");
  if (!id) return Error{id.error()};
  if (!IsApplicationId(*id))
    return Error{path +
                 ": \"packageId\" must be an application id such as com.example.game, got '" + *id +
                 "'"};
  return StoreSettings{*host, *id};
}

std::string StoreListingAddress(const StoreSettings& settings) {
  return "https://" + settings.storeHost + kPath + "?id=" + settings.packageId;
}

}  // namespace rf::platform

namespace rf::Application {

Result<std::string> identifier() {
  auto settings = platform::LoadStoreSettings(engine().contentDir);
  if (!settings) return Error{settings.error()};
  return settings->packageId;
}

}  // namespace rf::Application
