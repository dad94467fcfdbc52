// A physics world for the launchers, with the log captured and frames of one
// physics step each.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "game/ragdoll/head_collision_break.h"

namespace rf::testing {

class LauncherWorld : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;  // one physics step per frame
  Engine e;
  std::vector<std::string> logs;

  void SetUp() override {
    e.AddSystem<PhysicsWorld>();
    e.logListeners.push_back([this](LogLevel, const std::string& m) { logs.push_back(m); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(kFrame);
  }
  int Logged(const std::string& text) const {
    return static_cast<int>(std::count(logs.begin(), logs.end(), text));
  }
  GameObject& Box(const std::string& name, Vector3 at, Vector3 size,
                  const std::string& tag = "Untagged") {
    auto& go = e.CreateObject(name);
    go.tag = tag;
    go.transform().setPosition(at);
    EXPECT_TRUE(go.AddComponent<BoxCollider>().setSize(size));
    return go;
  }
  // A stand-in body part: tagged "ragdoll", with a break detector and no rig.
  headCollisionBreak& Part(const std::string& name, Vector3 at) {
    return Box(name, at, {0.3f, 0.3f, 0.3f}, "ragdoll").AddComponent<headCollisionBreak>();
  }
  int CountNamed(const std::string& name) const {
    auto all = e.LiveObjects(false);
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](GameObject* go) { return go->name == name; }));
  }
};

}  // namespace rf::testing
