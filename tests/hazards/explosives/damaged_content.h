// A copy of the game's content with one file edited as JSON, and the level
// checker run over it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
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
    auto doc = nlohmann::json::parse(std::ifstream(root + "/" + file));
    change(doc);
    std::ofstream(root + "/" + file) << doc.dump(1);
  }
  // The top-level object of a scene file named `name`.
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

// The checker names `line` (after the content folder) and exits 1.
inline void ExpectProblem(const DamagedContent& c, const std::string& line) {
  ProcessResult r = c.Check();
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find(c.root + "/" + line + "\n"), std::string::npos)
      << "missing: " << line << "\n"
      << r.output;
}

}  // namespace rf::testing
