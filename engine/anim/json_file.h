// Reading the content files of the animation module.
#pragma once

#include <string>

#include "engine/core/registry.h"

namespace rf {

// content/NAME.json for an asset path "folder/name"; errors name the file.
std::string ContentFileOf(const std::string& contentDir, const std::string& assetPath);
Result<Json> ReadJsonFile(const std::string& file);

}  // namespace rf
