// The fields every object has, by name, for scenarios and dumps: name, tag,
// layer, activeSelf, activeInHierarchy, position, rotation (Euler degrees),
// localScale. Component fields go through the registry instead.
#pragma once

#include "engine/core/registry.h"

namespace rf {

Result<Json> GetObjectField(const GameObject& go, std::string_view field);
Status SetObjectField(GameObject& go, std::string_view field, const Json& value);

}  // namespace rf
