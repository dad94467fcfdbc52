// A physics world built in code for the hazard tests: bodies without gravity
// (so what a prop adds is all there is) and the force each is about to get.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_api.h"
#include "engine/physics/physics.h"

namespace rf::testing {

class HazardWorld : public ::testing::Test {
 protected:
  Engine e;
  std::vector<std::string> logs;

  void SetUp() override {
    e.AddSystem<PhysicsWorld>();
    e.logListeners.push_back([this](LogLevel, const std::string& m) { logs.push_back(m); });
  }

  // A 1 kg box of side `size` with a body, tagged `tag`.
  Rigidbody& Body(const std::string& name, Vector3 at, const std::string& tag = "Untagged",
                  float size = 1) {
    GameObject& go = e.CreateObject(name);
    go.tag = tag;
    go.transform().setPosition(at);
    go.AddComponent<BoxCollider>().setSize({size, size, size});
    auto& rb = go.AddComponent<Rigidbody>();
    rb.setUseGravity(false);
    return rb;
  }
  // A static box, a wall.
  GameObject& Wall(const std::string& name, Vector3 at, Vector3 size) {
    GameObject& go = e.CreateObject(name);
    go.transform().setPosition(at);
    go.AddComponent<BoxCollider>().setSize(size);
    return go;
  }
  // The continuous force waiting for the next step.
  static Vector3 PendingForce(Rigidbody& rb) { return rb.pending().force; }
  static Vector3 PendingImpulse(Rigidbody& rb) { return rb.pending().impulse; }
  static Vector3 PendingTorqueImpulse(Rigidbody& rb) { return rb.pending().angularImpulse; }
  void Frames(int n, double dt = 1.0 / 50) {
    for (int i = 0; i < n; ++i) e.RunFrame(dt);
  }
  bool Logged(const std::string& line) const {
    for (const std::string& l : logs)
      if (l == line) return true;
    return false;
  }
};

inline void ExpectNear(Vector3 got, Vector3 want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace rf::testing
