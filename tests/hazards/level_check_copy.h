// The game's content folder copied, with one kind of damage a level author
// could do to a hazard, and `ragfling --check-levels` run on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/app/run_process.h"
#include "tests/app/test_files.h"

namespace rf::testing {

struct DamagedContent {
  TempDir dir;
  std::string root = dir / "content";

  DamagedContent() {
    std::filesystem::copy(RF_GAME_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
  }
  void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) const {
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(root + "/" + file));
    change(doc);
    std::ofstream(root + "/" + file) << doc.dump(1);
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
};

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

}  // namespace rf::testing
