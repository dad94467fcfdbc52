// A small physics world for the blade, fire and electric props: loose ragdoll
// parts (tagged "ragdoll", each a sphere body with a break detector, no
// gravity) placed where a test wants them, contacts as the physics world
// reports them, and the log captured.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/ragdoll/head_collision_break.h"

namespace rf::testing {

class BladesWorld : public ::testing::Test {
 protected:
  Engine e;
  InputSystem* input = nullptr;
  std::vector<std::string> logs;  // "info: text", "warn: text"

  void SetUp() override {
    e.AddSystem<PhysicsWorld>();
    input = &e.AddSystem<InputSystem>();
    InstallAnimation(e);
    e.logListeners.push_back([this](LogLevel level, const std::string& m) {
      logs.push_back(std::string(LogLevelName(level)) + ": " + m);
    });
  }

  // A breakable ragdoll part, 0.1 m in radius, floating where it is put.
  GameObject& Part(const std::string& name, Vector3 at, float mass = 2) {
    GameObject& go = e.CreateObject(name);
    go.tag = "ragdoll";
    go.transform().setPosition(at);
    (void)go.AddComponent<SphereCollider>().setRadius(0.1f);
    Rigidbody& body = go.AddComponent<Rigidbody>();
    (void)body.setMass(mass);
    body.setUseGravity(false);
    go.AddComponent<headCollisionBreak>();
    return go;
  }
  static headCollisionBreak& Detector(GameObject& part) {
    return *part.GetComponent<headCollisionBreak>();
  }
  static bool Broken(GameObject& part) { return Detector(part).hasHitGround; }
  static Vector3 Velocity(GameObject& part) { return part.GetComponent<Rigidbody>()->velocity(); }

  // The contact the hazard's side is told of when `other` starts touching it.
  static Collision Contact(GameObject& other) {
    Collision c;
    c.collider = other.GetComponent<Collider>();
    c.rigidbody = other.GetComponent<Rigidbody>();
    c.transform = &other.transform();
    c.gameObject = &other;
    return c;
  }

  // Runs frames until exactly `n` more physics steps have run.
  void FixedSteps(int n) {
    uint64_t until = e.time().fixedStepCount + static_cast<uint64_t>(n);
    while (e.time().fixedStepCount < until) e.RunFrame(e.time().fixedDeltaTime);
  }
  // Runs frames of `step` game seconds until `seconds` have passed.
  void RunFor(double seconds, double step = 1.0 / 50) {
    for (double t = 0; t < seconds - 1e-9; t += step) e.RunFrame(step);
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(logs.begin(), logs.end(), line));
  }
};

}  // namespace rf::testing
