/*
 * Lists an SDK profile's settings with defaults filled in, and changes one after checking it
 * against the key table.
 */
#include "app/sdk_profile_edit.h"

#include "engine/sdk/profile_keys.h"

namespace rf::app {

std::vector<ProfileRow> ProfileInForce(const sdk::SdkProfile& profile) {
  std::vector<ProfileRow> rows;
  for (const sdk::ProfileKey& k : sdk::KnownProfileKeys()) {
    if (!k.family) {
      bool set = profile.Has(k.name);
      rows.push_back({k.name, set ? profile.Get(k.name) : k.fallback, set});
      continue;
    }
    // A family's name is a prefix, so each stored key that starts with it gets a row; with none
    // stored it has no row.
    for (auto& [key, value] : profile.values)
      if (key.rfind(k.name, 0) == 0) rows.push_back({key, value, true});
  }
  return rows;
}

Status ChangeProfileKey(sdk::SdkProfile& profile, const std::string& key,
                        const std::string& value) {
  const sdk::ProfileKey* known = sdk::FindProfileKey(key);
  if (!known) return sdk::CheckProfileEntry(key, value);  // says why
  // Only a plain key is unset this way; an empty value for a family key goes on to the check.
  if (value.empty() && !known->family) {
    profile.values.erase(key);
    return {};
  }
  // Checked before the write, so a refused value leaves the profile as it was.
  if (Status st = sdk::CheckProfileEntry(key, value); !st) return st;
  profile.values[key] = value;
  return {};
}

}  // namespace rf::app
