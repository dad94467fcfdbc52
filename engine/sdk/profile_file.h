// content/settings/sdk.json: the SDK profile a build ships with, one object of
// key to value (a text, number or boolean), each key one of KnownProfileKeys.
// Scenarios and --sdk override it key by key.
#pragma once

#include <map>
#include <string>

#include "engine/core/result.h"

namespace rf::sdk {

// No file: an empty profile. A file that is not such an object, or that names
// an unknown key or a bad value: the error, with the file's path.
Result<std::map<std::string, std::string>> ReadProfileFile(const std::string& contentDir);

}  // namespace rf::sdk
