// The game's content folder, copied, with its files edited as JSON, and
// `ragfling --check-levels` run on it: for tests that damage prefabs or levels
// the way a level author could and look for the checker's lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/app/run_process.h"
#include "tests/app/test_files.h"

namespace rf::testing {

struct ContentCopy {
  TempDir dir;
  std::string root = dir / "content";

  ContentCopy() {
    std::filesystem::copy(RF_GAME_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
  }
  nlohmann::json Read(const std::string& file) const {
    return nlohmann::json::parse(std::ifstream(root + "/" + file));
  }
  void Write(const std::string& file, const nlohmann::json& doc) const {
    std::filesystem::create_directories(std::filesystem::path(root + "/" + file).parent_path());
    std::ofstream(root + "/" + file) << doc.dump(1);
  }
  // Edits one file in place.
  void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) const {
    nlohmann::json doc = Read(file);
    change(doc);
    Write(file, doc);
  }
  // The object of a scene's top level with that name.
  static nlohmann::json& Named(nlohmann::json& scene, const std::string& name) {
    for (auto& o : scene["objects"])
      if (o.value("name", "") == name) return o;
    throw std::runtime_error("no object " + name);
  }
  ProcessResult Check() const {
    return RunProcess(RF_RAGFLING,
                      {"--check-levels", "--content", root, "--data-dir", dir / "data"},
                      "env SDL_AUDIODRIVER=dummy");
  }
  // The checker's lines, the count last.
  std::vector<std::string> CheckLines(int& exitCode) const {
    ProcessResult r = Check();
    exitCode = r.exitCode;
    std::vector<std::string> lines;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// Components of one type, by their type name, removed from an object's list.
inline void RemoveComponents(nlohmann::json& object, const std::string& type) {
  auto& comps = object["components"];
  comps.erase(std::remove_if(comps.begin(), comps.end(),
                             [&](const nlohmann::json& c) { return c["type"] == type; }),
              comps.end());
}

// Whether the checker's output has a line with every one of these pieces.
inline bool HasLine(const std::string& output, std::initializer_list<std::string> pieces) {
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    bool all = true;
    for (const auto& p : pieces) all = all && line.find(p) != std::string::npos;
    if (all) return true;
  }
  return false;
}

// The checker names `line` (after the content folder) and exits 1.
inline void ExpectProblem(const ContentCopy& c, const std::string& line) {
  ProcessResult r = c.Check();
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find(c.root + "/" + line + "\n"), std::string::npos)
      << "missing: " << line << "\n"
      << r.output;
}

}  // namespace rf::testing
