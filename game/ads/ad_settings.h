// Texts of the build's settings files under content/settings/ (addresses,
// identifiers): kept out of the code so that a build can change them.
#pragma once

#include <string>

#include "engine/core/result.h"

// The text under `key` in content/settings/`file`; why not, naming the file.
rf::Result<std::string> LoadSettingText(const std::string& file, const std::string& key);
