// The game's content folder, copied, with its files edited as JSON, and the
// level checker run on it: for tests that damage a family's prefabs or levels.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/run_process.h"
#include "tests/app/test_files.h"

namespace rf::testing {

struct HazardContentCopy {
  TempDir dir;
  std::string root = dir / "content";

  HazardContentCopy() {
    std::filesystem::copy(RF_GAME_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
  }
  void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) const {
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(root + "/" + file));
    change(doc);
    std::ofstream(root + "/" + file) << doc.dump(1);
  }
  // The checker's lines, the count last.
  std::vector<std::string> Check(int& exitCode) const {
    ProcessResult r =
        RunProcess(RF_RAGFLING, {"--check-levels", "--content", root, "--data-dir", dir / "data"},
                   "env SDL_AUDIODRIVER=dummy");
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

}  // namespace rf::testing
