// The application's package identifier and its listing page on the store,
// from content/settings/store.json:
//   {"storeHost": "store.example.com", "packageId": "com.example.ragfling"}
// The identifier is checked to be an application id before it goes into an
// address, so the address needs no escaping.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace rf::platform {

struct StoreSettings {
  std::string storeHost;
  std::string packageId;
};

// Both settings, checked; the error names the file and the setting.
Result<StoreSettings> LoadStoreSettings(const std::string& contentDir);
// Two or more dot-separated parts, each a letter followed by letters, digits or '_'.
bool IsApplicationId(std::string_view id);
// A host name, optionally with a port: letters, digits, '-' and '.'.
bool IsHostName(std::string_view host);
// https://HOST/store/apps/details?id=PACKAGE
std::string StoreListingAddress(const StoreSettings& settings);

}  // namespace rf::platform

namespace rf::Application {
// The package identifier of the running content's settings.
Result<std::string> identifier();
}  // namespace rf::Application
