// A physics world for props: boxes and bodies made in code, frames of a fixed
// length, the log kept, and contacts made up as the world reports them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_api.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"

namespace rf::testing {

class PropWorld : public ::testing::Test {
 protected:
  Engine e;
  std::vector<std::string> logs;
  double frameSeconds = 0.02;  // one physics step per frame

  void SetUp() override {
    e.AddSystem<PhysicsWorld>();
    e.logListeners.push_back([this](LogLevel, const std::string& m) { logs.push_back(m); });
  }

  GameObject& Box(const std::string& name, Vector3 at, Vector3 size = {1, 1, 1},
                  Transform* parent = nullptr) {
    GameObject& go = e.CreateObject(name, parent);
    go.transform().setPosition(at);
    (void)go.AddComponent<BoxCollider>().setSize(size);
    return go;
  }
  Rigidbody& Body(GameObject& go, float mass = 1, bool kinematic = false) {
    auto& body = go.AddComponent<Rigidbody>();
    (void)body.setMass(mass);
    body.setIsKinematic(kinematic);
    return body;
  }
  // A contact as the physics world reports it, with the other side tagged `tag`.
  Collision Hit(const std::string& tag, Vector3 impulse = {}, Vector3 relativeVelocity = {}) {
    GameObject& other = e.CreateObject("other-" + tag);
    other.tag = tag;
    Collision c;
    c.gameObject = &other;
    c.transform = &other.transform();
    c.impulse = impulse;
    c.relativeVelocity = relativeVelocity;
    return c;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(frameSeconds);
  }
  // Runs frames until the game clock reads at least `seconds` more than now.
  void Seconds(double seconds) {
    double until = e.time().time + seconds - 1e-9;
    while (e.time().time < until) e.RunFrame(frameSeconds);
  }
  bool Logged(const std::string& line) const {
    return std::find(logs.begin(), logs.end(), line) != logs.end();
  }
};

}  // namespace rf::testing
