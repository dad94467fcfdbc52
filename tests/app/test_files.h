// Temporary folders and trace reading for the app tests.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rf::testing {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    static int counter = 0;
    path = std::filesystem::temp_directory_path() /
           ("rf_app_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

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
