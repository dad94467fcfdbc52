// Checks a trace against expected lines: each expected object must match a
// trace line after the one the previous expectation matched (every key it
// gives equal, nested objects compared the same way, other keys ignored);
// {"absent": {...}} says no line anywhere matches. docs/scenarios.md shows it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace rf::testing {

bool MatchesLine(const nlohmann::json& line, const nlohmann::json& expected);
Status CheckTrace(const std::vector<nlohmann::json>& trace,
                  const std::vector<nlohmann::json>& expected);
// Reads a JSON Lines file; blank lines and lines starting with "#" are skipped.
std::vector<nlohmann::json> ReadJsonLines(const std::string& path);

}  // namespace rf::testing
