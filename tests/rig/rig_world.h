// A headless engine with a screen of a chosen size, input, physics and the
// animation system, for the rig helpers and the level camera.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/render/render_system.h"
#include "engine/runtime/engine_systems.h"

namespace rig_testing {

struct World {
  explicit World(int width = 1280, int height = 720)
      : window(std::move(
            rf::OpenWindow({.width = width, .height = height, .headless = true}).value())) {
    input = &engine.AddSystem<rf::InputSystem>();
    engine.AddSystem<rf::RenderSystem>(*window, std::make_unique<rf::NullBackend>());
    EXPECT_TRUE(rf::InstallEngineSystems(engine, engine.contentDir, /*silent=*/true));
    physics = engine.GetSystem<rf::PhysicsWorld>();
    engine.logListeners.push_back(
        [this](rf::LogLevel, const std::string& m) { logs.push_back(m); });
  }
  void Frames(int n = 1, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  rf::GameObject& Object(const std::string& name, rf::Vector3 position = {},
                         rf::GameObject* parent = nullptr) {
    rf::GameObject& go = engine.CreateObject(name, parent ? &parent->transform() : nullptr);
    go.transform().setPosition(position);
    return go;
  }
  // An inactive object, so fields can be set before its components wake.
  rf::GameObject& Dormant(const std::string& name, rf::Vector3 position = {},
                          rf::GameObject* parent = nullptr) {
    rf::GameObject& go = Object(name, position, parent);
    go.SetActive(false);
    return go;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : logs) n += l == line;
    return n;
  }

  std::unique_ptr<rf::Window> window;
  std::vector<std::string> logs;
  rf::Engine engine;
  rf::InputSystem* input = nullptr;
  rf::PhysicsWorld* physics = nullptr;
};

}  // namespace rig_testing
