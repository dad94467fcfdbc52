// Temporary folders (one kind for every test) and trace reading for the app tests.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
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

// The trace without the wall-clock times some log lines carry (the remote
// data's fetch time), which no replay can repeat.
inline std::vector<nlohmann::json> TraceWithoutClock(const std::string& file) {
  static const std::regex clock("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");
  auto trace = ReadTrace(file);
  for (auto& line : trace)
    if (line.contains("msg") && line["msg"].is_string())
      line["msg"] = std::regex_replace(line["msg"].get<std::string>(), clock, "CLOCK");
  return trace;
}

}  // namespace rf::testing
