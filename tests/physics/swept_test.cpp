// Swept collision of fast bodies: nothing thin passes through a wall in one step,
// and parts of one body moving together never hold each other back.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/kits/puppet/rig_builder.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/joint.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "tests/physics/physics_fixture.h"
#include "tests/puppet/source_rigs.h"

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

// A ragdoll's forearm: a 0.045 m capsule 0.28 m long, 1.2 kg, lying along y.
Rigidbody& Forearm(Engine& e, Vector3 at) {
  GameObject& limb = e.CreateObject("forearm");
  limb.transform().setPosition(at);
  auto& capsule = limb.AddComponent<CapsuleCollider>();
  EXPECT_TRUE(capsule.setRadius(0.045f));
  EXPECT_TRUE(capsule.setHeight(0.28f));
  auto& rb = limb.AddComponent<Rigidbody>();
  EXPECT_TRUE(rb.setMass(1.2f));
  return rb;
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
    Rigidbody& rb = Forearm(e, {-0.045f - 0.025f, 0, 0});
    const GameObject& limb = rb.gameObject();
    e.RunFrame(0.02);
    rb.setVelocity({speed, 0, 0});
    for (int i = 0; i < 50; ++i) {
      e.RunFrame(0.02);
      ASSERT_LT(limb.transform().position().x, 0.05f) << "step " << i;
    }
    EXPECT_LT(limb.transform().position().x, 0.0f);
  }
}

// A limb flung at a loose crate resting on the floor (0.4 m, its near face at
// x = 0): a step at these speeds carries the limb 0.2-1 m, past the crate's
// middle or clean through it. The limb stays on its side and shoves the crate.
TEST(SweptCrate, AFlungLimbStaysOnItsSideOfARestingCrateAndPushesIt) {
  for (float speed : {10.0f, 20.0f, 35.0f, 50.0f}) {
    SCOPED_TRACE(speed);
    Engine e;
    e.AddSystem<PhysicsWorld>();
    GameObject& floor = e.CreateObject("floor");
    floor.transform().setPosition({0, -0.5f, 0});
    ASSERT_TRUE(floor.AddComponent<BoxCollider>().setSize({40, 1, 40}));
    GameObject& crate = e.CreateObject("crate");
    crate.transform().setPosition({0.2f, 0.2f, 0});
    ASSERT_TRUE(crate.AddComponent<BoxCollider>().setSize({0.4f, 0.4f, 0.4f}));
    auto& crateBody = crate.AddComponent<Rigidbody>();
    ASSERT_TRUE(crateBody.setMass(4));
    for (int i = 0; i < 200; ++i) e.RunFrame(0.02);
    ASSERT_TRUE(crateBody.IsSleeping());  // as a prop left alone in a level is
    Rigidbody& rb = Forearm(e, {-0.045f - 0.025f, 0.2f, 0});
    const GameObject& limb = rb.gameObject();
    rb.setVelocity({speed, 0, 0});
    float crateStart = crate.transform().position().x;
    for (int i = 0; i < 20; ++i) {
      e.RunFrame(0.02);
      ASSERT_LT(limb.transform().position().x, crate.transform().position().x) << "step " << i;
    }
    EXPECT_GT(crate.transform().position().x, crateStart + 0.1f);
  }
}

// Two fast bodies that touch face to face and move together, the back one a
// little faster: neither sweep takes the other as standing in its way.
TEST(SweptCrate, TwoFastBodiesMovingTogetherDoNotStopEachOther) {
  Engine e;
  e.AddSystem<PhysicsWorld>().setGravity(Vector3::zero());
  Rigidbody* bodies[2];
  for (int i = 0; i < 2; ++i) {
    GameObject& box = e.CreateObject(i == 0 ? "back" : "front");
    box.transform().setPosition({0.2f * i, 0, 0});
    ASSERT_TRUE(box.AddComponent<BoxCollider>().setSize({0.2f, 0.2f, 0.2f}));
    bodies[i] = &box.AddComponent<Rigidbody>();
  }
  e.RunFrame(0.02);
  bodies[0]->setVelocity({31, 0, 0});
  bodies[1]->setVelocity({30, 0, 0});
  for (int i = 0; i < 10; ++i) e.RunFrame(0.02);
  for (Rigidbody* rb : bodies) {
    EXPECT_GT(rb->position().x, 5.5f) << rb->gameObject().name;
    EXPECT_GT(rb->velocity().x, 28) << rb->gameObject().name;
  }
}

// A ragdoll's right forearm and hand swung fast: the upper arm they hang from
// starts the swing slow, overlaps them at the elbow and is joined to them with
// collision off, so it never holds them back.
TEST(SweptCrate, ASwungLimbDoesNotCatchOnItsOwnRagdoll) {
  Engine e;
  e.AddSystem<PhysicsWorld>();
  GameObject& floor = e.CreateObject("floor");
  floor.transform().setPosition({0, -0.5f, 0});
  ASSERT_TRUE(floor.AddComponent<BoxCollider>().setSize({60, 1, 60}));
  auto* puppet = BuildRagdoll(e, SourceRig(RigStyle::Old)).GetComponent<RagdollPuppet>();
  puppet->setPinWeight(0.01f);
  for (int i = 0; i < 10; ++i) e.RunFrame(0.02);
  Rigidbody& forearm = *puppet->muscles()[14].rigidbody;
  Rigidbody& hand = *puppet->muscles()[15].rigidbody;
  const Vector3 speed{0, 0, 20};  // forward, across nothing of the body
  for (int i = 0; i < 2; ++i) {   // before the arm is straight
    for (Rigidbody* rb : {&forearm, &hand})
      rb->AddForce(speed - rb->velocity(), ForceMode::VelocityChange);
    Vector3 before = hand.position();
    e.RunFrame(0.02);
    // The joints slow the hand some as they drag the arm along; a catch would
    // stop it dead.
    EXPECT_GT(hand.position().z - before.z, 0.5f * speed.z * 0.02f) << "step " << i;
  }
}

}  // namespace
}  // namespace rf::testing
