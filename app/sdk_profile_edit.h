// The SDK profile as the developer panel shows and changes it while the game
// runs: every known key with the value in force, and a checked change.
#pragma once

#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/sdk/profile.h"

namespace rf::app {

struct ProfileRow {
  std::string key;
  std::string value;
  bool set = false;  // false: the key's default is in force
};

// Known keys in table order (family keys by each value set), then nothing else.
std::vector<ProfileRow> ProfileInForce(const sdk::SdkProfile& profile);
// Sets key to value when the key table takes it; an empty value unsets it.
Status ChangeProfileKey(sdk::SdkProfile& profile, const std::string& key, const std::string& value);

}  // namespace rf::app
