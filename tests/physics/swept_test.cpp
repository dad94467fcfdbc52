// Swept collision of fast bodies: nothing thin passes through a wall in one step,
// and parts of one body moving together never hold each other back.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/fixed_joint.h"
#include "engine/physics/joint.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "tests/physics/physics_fixture.h"

namespace rf::testing {
namespace {

constexpr double kSlowFrame = 1.0 / 30;

// Keeps its body moving at one velocity, as a finger dragging it steadily would.
class SteadyDrag : public Behaviour {
 public:
  Vector3 velocity;
  void FixedUpdate() override {
    Rigidbody& rb = *GetComponent<Rigidbody>();
    rb.AddForce(velocity - rb.velocity(), ForceMode::VelocityChange);
  }
};

// The largest gap between the two halves of any joint in the world.
float WorstJointGap(Engine& e) {
  float worst = 0;
  for (GameObject* go : e.LiveObjects(false))
    for (Joint* j : go->GetComponents<Joint>()) {
      Rigidbody* other = j->connectedBody().get();
      if (!other) continue;
      Vector3 there = other->transform().TransformPoint(j->connectedAnchor());
      worst = std::max(worst, Vector3::Distance(j->anchorWorld(), there));
    }
  return worst;
}

class SweptTest : public PhysicsTest {};

// A U of three thin links: the two uprights touch face to face and are joined
// only through the link under them. Dragged fast towards the front upright, the
// back one runs into it all the way, and must keep pace.
TEST_F(SweptTest, JointedChainDraggedFastAtThirtyFramesStaysTogether) {
  world.setGravity(Vector3::zero());
  // The back one comes first: Bullet moves bodies in that order, so it sweeps
  // against the front one where that stood before the step.
  GameObject& back = Box("back", {-0.1f, 0, 0}, {0.1f, 0.5f, 0.1f});
  GameObject& front = Box("front", {0, 0, 0}, {0.1f, 0.5f, 0.1f});
  GameObject& base = Box("base", {-0.05f, -0.3f, 0}, {0.2f, 0.1f, 0.1f});
  front.AddComponent<FixedJoint>().setConnectedBody(base.GetComponent<Rigidbody>());
  back.AddComponent<FixedJoint>().setConnectedBody(base.GetComponent<Rigidbody>());
  engine.RunFrame(kSlowFrame);
  Vector3 speed{30, 0, 0};
  for (GameObject* go : {&front, &back, &base}) go->GetComponent<Rigidbody>()->setVelocity(speed);
  front.AddComponent<SteadyDrag>().velocity = speed;
  for (int f = 1; f <= 30; ++f) {
    engine.RunFrame(kSlowFrame);
    ASSERT_LT(WorstJointGap(engine), 0.03f) << "frame " << f;
  }
  EXPECT_GT(front.transform().position().x, 25);
  EXPECT_NEAR(Vector3::Distance(front.transform().position(), back.transform().position()), 0.1f,
              0.03f);
}

// A small fast body meets a thin wall: at rest against it, or already touching
// it and pushed on into it.
TEST(SweptWall, SmallFastBodyDoesNotPassThroughAThinWall) {
  struct Case {
    const char* name;
    float startX;  // the wall's face is at x = 0
    float speed;   // m/s towards the wall
  };
  for (Case c : {Case{"from afar", -3, 200}, Case{"from close by", -0.3f, 120},
                 Case{"touching", -0.05f, 150}}) {
    SCOPED_TRACE(c.name);
    Engine e;
    e.AddSystem<PhysicsWorld>().setGravity(Vector3::zero());
    GameObject& wall = e.CreateObject("wall");
    wall.transform().setPosition({0.025f, 0, 0});
    ASSERT_TRUE(wall.AddComponent<BoxCollider>().setSize({0.05f, 4, 4}));
    GameObject& ball = e.CreateObject("ball");
    ball.transform().setPosition({c.startX, 0, 0});
    ASSERT_TRUE(ball.AddComponent<SphereCollider>().setRadius(0.05f));
    auto& rb = ball.AddComponent<Rigidbody>();
    e.RunFrame(0.02);
    rb.setVelocity({c.speed, 0, 0});
    for (int i = 0; i < 30; ++i) {
      e.RunFrame(0.02);
      ASSERT_LT(ball.transform().position().x, 0.025f) << "step " << i;
    }
  }
}

// A ragdoll's forearm (a 0.045 m capsule) flung broadside at the thinnest wall a
// level has, from just beyond contact range (nothing holds it before it moves):
// from speeds a step carries it well into the wall unswept, to the bot's fastest
// flings (about 50 m/s over the 51 levels) and a launcher's shot. Its centre never
// passes the wall's middle, past which the contact would push it out the far side.
TEST(SweptWall, AFlungLimbStaysOnItsSideOfATenCentimetreWall) {
  for (float speed : {3.0f, 4.0f, 4.2f, 5.0f, 7.0f, 10.0f, 25.0f, 50.0f, 200.0f}) {
    SCOPED_TRACE(speed);
    Engine e;
    e.AddSystem<PhysicsWorld>().setGravity(Vector3::zero());
    GameObject& wall = e.CreateObject("wall");
    wall.transform().setPosition({0.05f, 0, 0});  // faces at x = 0 and 0.1
    ASSERT_TRUE(wall.AddComponent<BoxCollider>().setSize({0.1f, 4, 4}));
    GameObject& limb = e.CreateObject("forearm");
    limb.transform().setPosition({-0.045f - 0.025f, 0, 0});
    auto& capsule = limb.AddComponent<CapsuleCollider>();
    ASSERT_TRUE(capsule.setRadius(0.045f));
    ASSERT_TRUE(capsule.setHeight(0.28f));
    auto& rb = limb.AddComponent<Rigidbody>();
    ASSERT_TRUE(rb.setMass(1.2f));
    e.RunFrame(0.02);
    rb.setVelocity({speed, 0, 0});
    for (int i = 0; i < 50; ++i) {
      e.RunFrame(0.02);
      ASSERT_LT(limb.transform().position().x, 0.05f) << "step " << i;
    }
    EXPECT_LT(limb.transform().position().x, 0.0f);
  }
}

}  // namespace
}  // namespace rf::testing
