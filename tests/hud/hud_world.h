// A headless engine with a screen of a chosen size, input, silent audio and
// physics, for the HUD components; and a trace file to read back.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/io/scene_files.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/runtime/engine_systems.h"

namespace hud_testing {

struct World {
  explicit World(int width = 1280, int height = 720)
      : window(std::move(
            rf::OpenWindow({.width = width, .height = height, .headless = true}).value())) {
    input = &engine.AddSystem<rf::InputSystem>();
    engine.AddSystem<rf::RenderSystem>(*window, std::make_unique<rf::NullBackend>());
    EXPECT_TRUE(rf::InstallEngineSystems(engine, engine.contentDir, /*silent=*/true));
    audio = engine.GetSystem<rf::AudioSystem>();
    engine.logListeners.push_back(
        [this](rf::LogLevel, const std::string& m) { logs.push_back(m); });
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60);
  }
  // An inactive object, so fields can be set before its components wake.
  rf::GameObject& Dormant(const std::string& name, rf::GameObject* parent = nullptr) {
    rf::GameObject& go = engine.CreateObject(name, parent ? &parent->transform() : nullptr);
    go.SetActive(false);
    return go;
  }

  std::unique_ptr<rf::Window> window;  // outlives the engine's systems
  std::vector<std::string> logs;       // the engine logs into it until it is gone
  rf::Engine engine;
  rf::InputSystem* input = nullptr;
  rf::AudioSystem* audio = nullptr;
};

// The game's own content folder, for tests that load its scenes.
inline std::string SourceContentDir() {
  const char* src = std::getenv("RF_SOURCE_DIR");
  return std::string(src ? src : ".") + "/content";
}

// A World that reads the game's content: its scenes, prefabs and assets.
inline ::testing::AssertionResult OpenGameContent(World& w) {
  w.engine.contentDir = SourceContentDir();
  rf::RegisterTextureLoaders(w.engine);
  rf::RegisterMaterialLoader(w.engine);
  auto files = rf::SceneFiles::Open(w.engine.contentDir);
  if (!files) return ::testing::AssertionFailure() << files.error();
  w.engine.SetSceneSource(std::move(*files));
  return ::testing::AssertionSuccess();
}

// A fresh folder under the system's temporary folder, removed afterwards.
struct TempDir {
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rf-hud-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path = pattern;
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  std::filesystem::path path;
};

// The trace lines of one kind.
inline std::vector<nlohmann::json> TraceLines(const std::string& file, const std::string& kind) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.value("k", "") == kind) out.push_back(j);
  }
  return out;
}

}  // namespace hud_testing
