// An engine with the animation module installed, a scratch content folder for
// files a test writes, and the trace captured so tests can count log lines.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"

namespace rf::testing {

struct AnimFixture : ::testing::Test {
  Engine e;
  std::filesystem::path dir;

  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rf_anim_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    e.contentDir = (dir / "content").string();
    ASSERT_TRUE(e.trace().Open((dir / "trace.jsonl").string()));
    InstallAnimation(e);
  }
  void TearDown() override {
    e.trace().Close();
    std::filesystem::remove_all(dir);
  }

  // Writes content/<path> in the scratch folder.
  void Write(const std::string& path, const std::string& text) {
    auto file = dir / "content" / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  std::vector<nlohmann::json> TraceLines(const std::string& kind) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j["k"] == kind) out.push_back(j);
    }
    return out;
  }
  std::vector<std::string> Logs(const std::string& level) {
    std::vector<std::string> out;
    for (auto& j : TraceLines("log"))
      if (j["lvl"] == level) out.push_back(j["msg"]);
    return out;
  }

  void RunFor(double seconds, double step = 1.0 / 60) {
    for (double t = 0; t < seconds - 1e-9; t += step) e.RunFrame(step);
  }
};

}  // namespace rf::testing
