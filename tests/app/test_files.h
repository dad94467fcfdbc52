// Temporary folders (one kind for every test) and trace reading for the app tests.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/core/temp_dir.h"

namespace rf::testing {

inline std::vector<nlohmann::json> ReadTrace(const std::string& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

// The trace lines of one kind.
inline std::vector<nlohmann::json> OfKind(const std::vector<nlohmann::json>& trace,
                                          const std::string& kind) {
  std::vector<nlohmann::json> out;
  for (auto& l : trace)
    if (l["k"] == kind) out.push_back(l);
  return out;
}

}  // namespace rf::testing
