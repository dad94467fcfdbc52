/*
 * Runs one busy physics scene twice in a single process and demands bit-identical results.
 * RunScenario builds a fresh engine for each run, steps it 300 times and lets Record append the
 * bodies' state to a flat list of floats. The test compares the two lists byte by byte, then
 * checks that the bodies moved, since two motionless runs would match as well.
 */
#include <cstring>
#include <memory>

#include "tests/physics/physics_fixture.h"

namespace rf::testing {
namespace {

// Every body's pose and velocity, every 10 steps.
using Trace = std::vector<float>;

// Bodies are written in the order FindObjectsOfType returns them, so a change of order between
// runs counts as a difference too.
void Record(Engine& e, Trace& out) {
  for (Rigidbody* rb : e.FindObjectsOfType<Rigidbody>()) {
    Vector3 p = rb->transform().position(), v = rb->velocity(), w = rb->angularVelocity();
    Quaternion q = rb->transform().rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z})
      out.push_back(f);
  }
}

// A jointed chain with drives, a pile of boxes and balls, a kinematic sweeper,
// a blast and a breakable joint: contacts, joints and forces all at once.
Trace RunScenario() {
  Engine e;
  e.AddSystem<PhysicsWorld>();
  GameObject& ground = e.CreateObject("ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().setSize({40, 1, 40});
  Rigidbody* previous = nullptr;
  for (int i = 0; i < 8; ++i) {
    GameObject& link = e.CreateObject("link");
    // Links stand 0.6 apart and each anchor sits 0.3 back, midway to the link before: link 1 at x
    // = -2.4 is joined at -2.7.
    link.transform().setPosition({-3 + 0.6f * i, 4, 0});
    link.AddComponent<CapsuleCollider>().setDirection(0);
    link.GetComponent<CapsuleCollider>()->setRadius(0.1f);
    link.GetComponent<CapsuleCollider>()->setHeight(0.6f);
    auto& rb = link.AddComponent<Rigidbody>();
    rb.setMass(2);
    auto& j = link.AddComponent<ConfigurableJoint>();
    j.setAnchor({-0.3f, 0, 0});
    if (previous) j.setConnectedBody(previous);
    j.SetLinearMotion(ConfigurableJointMotion::Locked);
    j.setAngularXMotion(ConfigurableJointMotion::Limited);
    j.setLowAngularXLimit({-40, 0});
    j.setHighAngularXLimit({40, 0});
    j.setAngularYMotion(ConfigurableJointMotion::Limited);
    j.setAngularYLimit({30, 0});
    j.setRotationDriveMode(RotationDriveMode::Slerp);
    j.setSlerpDrive({20, 1});
    if (i == 5) j.setBreakForce(150);
    previous = &rb;
  }
  for (int i = 0; i < 20; ++i) {
    GameObject& prop = e.CreateObject("prop");
    // i % 5 picks the column and i / 5, an integer division, the layer: prop 7 starts at (0.2,
    // 1.55, 2.3).
    prop.transform().setPosition({-2 + (i % 5) * 1.1f, 0.5f + (i / 5) * 1.05f, 2 + (i % 3) * 0.3f});
    prop.transform().setEulerAngles({0, i * 17.0f, 0});
    if (i % 2)
      prop.AddComponent<SphereCollider>().setRadius(0.4f);
    else
      prop.AddComponent<BoxCollider>().setSize({0.8f, 0.8f, 0.8f});
    prop.AddComponent<Rigidbody>().setMass(1 + i % 4);
  }
  GameObject& sweeper = e.CreateObject("sweeper");
  sweeper.transform().setPosition({-6, 0.5f, 2});
  sweeper.AddComponent<BoxCollider>().setSize({0.5f, 1, 4});
  sweeper.AddComponent<Rigidbody>().setIsKinematic(true);

  Trace trace;
  for (int step = 0; step < 300; ++step) {
    // Moved before the frame runs, so that the step sees the new pose. The sweeper covers 0.04 x
    // 300 = 12 units, from x = -6 to 6.
    sweeper.transform().Translate({0.04f, 0, 0});
    if (step == 150)
      for (Rigidbody* rb : e.FindObjectsOfType<Rigidbody>())
        rb->AddExplosionForce(3000, {0, 0, 1}, 8, 1);
    e.RunFrame(0.02);
    if (step % 10 == 0) Record(e, trace);
  }
  return trace;
}

TEST(PhysicsDeterminism, SameScenarioSameBinarySamePoses) {
  Trace first = RunScenario();
  Trace second = RunScenario();
  // The byte comparison reads first.size() floats from both lists, so the sizes must agree before
  // it runs.
  ASSERT_EQ(first.size(), second.size());
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // The scenario really moved things: compare the first and last records.
  size_t perRecord = first.size() / 30;
  // Steps 0, 10, ... 290 give the 30 records, each of 29 bodies x 13 floats = 377 values.
  float moved = 0;
  for (size_t i = 0; i < perRecord; ++i)
    moved += std::fabs(first[i] - first[first.size() - perRecord + i]);
  EXPECT_GT(moved, 10);
}

}  // namespace
}  // namespace rf::testing
