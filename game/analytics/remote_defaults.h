// The remote-configuration keys the game knows and the defaults it registers
// for them, in the order they are registered.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/sdk/backend.h"

std::vector<std::pair<std::string, rf::sdk::DefaultValue>> RemoteDefaults();
