// Every SDK profile key a stand-in reads, with the values it takes. One table
// for all stand-ins, so that a misspelt key in --sdk, a scenario or
// content/settings/sdk.json is refused before anything runs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace rf::sdk {

enum class ProfileValue {
  Choice,      // one of `choices`
  Seconds,     // a finite number, 0 or more
  Text,        // anything
  DateTime,    // "real", or a UTC time written 2024-05-01T12:00:00Z
  Whole,       // a whole number, 0 or more
  ChoiceList,  // one or more of `choices`, comma-separated, taken one at a time
  Amount,      // a finite number, 0 or more (money)
};

struct ProfileKey {
  std::string name;  // "backend.fetch"; for a family, its prefix: "remote."
  bool family = false;
  ProfileValue kind = ProfileValue::Choice;
  std::vector<std::string> choices;  // the default first
  std::string fallback;              // the value when the key is not set
};

const std::vector<ProfileKey>& KnownProfileKeys();
const ProfileKey* FindProfileKey(const std::string& key);
// The items of a ChoiceList value: "nofill,fill" -> {"nofill", "fill"}.
std::vector<std::string> ProfileList(const std::string& value);

// "unknown SDK setting 'x'" or "backend.fetch: expected one of ..., got 'y'".
Status CheckProfileEntry(const std::string& key, const std::string& value);
// Each entry, the message prefixed with `where` ("--sdk", "s.json: sdk").
Status CheckProfile(const std::map<std::string, std::string>& values, const std::string& where);

}  // namespace rf::sdk
