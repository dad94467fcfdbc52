// A world with no scene file: objects are built in code and stepped frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace rf::testing {

// GoogleTest builds a new fixture object for each test, so no objects or simulated time carry over
// between tests.
class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  Engine engine;
  // Initialised from engine, so it must stay declared after it.
  PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();

  // A static slab whose top face is at y = top.
  GameObject& Ground(float top = 0, float half = 50) {
    GameObject& g = engine.CreateObject("ground");
    g.tag = "ground";
    // The slab is 1 thick and centred on its object: top = 0 puts the centre at -0.5. Having no
    // Rigidbody is what keeps it still.
    g.transform().setPosition({0, top - 0.5f, 0});
    auto& box = g.AddComponent<BoxCollider>();
    EXPECT_TRUE(box.setSize({2 * half, 1, 2 * half}));
    return g;
  }

  GameObject& Box(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                  float mass = 1, Transform* parent = nullptr) {
    GameObject& go = engine.CreateObject(name, parent);
    go.transform().setPosition(position);
    // EXPECT rather than ASSERT, because GoogleTest's fatal checks can only be used in functions
    // returning void.
    EXPECT_TRUE(go.AddComponent<BoxCollider>().setSize(size));
    EXPECT_TRUE(go.AddComponent<Rigidbody>().setMass(mass));
    return go;
  }

  GameObject& Ball(const std::string& name, Vector3 position, float radius = 0.5f, float mass = 1) {
    GameObject& go = engine.CreateObject(name);
    go.transform().setPosition(position);
    EXPECT_TRUE(go.AddComponent<SphereCollider>().setRadius(radius));
    EXPECT_TRUE(go.AddComponent<Rigidbody>().setMass(mass));
    return go;
  }

  void Step(int steps = 1) {
    // Time advances by 0.02 s a frame, so Step(100) covers 2 seconds.
    for (int i = 0; i < steps; ++i) engine.RunFrame(kStep);
  }
};

// Writes down every contact message its object receives.
class ContactLog : public Behaviour {
 public:
  struct Entry {
    std::string what;   // "collision", "enter", "exit", "break"
    std::string other;  // the other object's name
    // Impulse and relative velocity are filled in for "collision" entries alone, and force for
    // "break" alone.
    Vector3 impulse;
    Vector3 relativeVelocity;
    float force = 0;
  };
  // In the order received, and never cleared here, so counts run over the object's whole life.
  std::vector<Entry> entries;

  void OnCollisionEnter(const Collision& c) override {
    // The name is copied rather than the collider kept, so an entry can still be read after the
    // other object is gone.
    entries.push_back(
        {"collision", c.collider->gameObject().name, c.impulse, c.relativeVelocity, 0});
  }
  void OnTriggerEnter(Collider& other) override {
    entries.push_back({"enter", other.gameObject().name, {}, {}, 0});
  }
  void OnTriggerExit(Collider& other) override {
    entries.push_back({"exit", other.gameObject().name, {}, {}, 0});
  }
  void OnJointBreak(float force) override { entries.push_back({"break", "", {}, {}, force}); }

  // Matches the kind alone, whichever object was met; a misspelt kind simply counts 0.
  int Count(const std::string& what) const {
    int n = 0;
    for (auto& e : entries) n += e.what == what;
    return n;
  }
};

}  // namespace rf::testing
