// The treadmill's belt and its 1.5 s magnet, the constant pusher and the barrel burst.
#include "game/hazards/fields/treadmill.h"

#include "engine/physics/constant_force.h"
#include "engine/render/material.h"
#include "game/hazards/fields/pushers.h"
#include "tests/hazards/mechanisms/prop_world.h"

using namespace rf;
using rf::testing::PropWorld;

namespace {

// The foot hangs 5 m above the belt and gets a body only in the test that drops it, so elsewhere a
// step happens just when Step is called.
class TreadmillTest : public PropWorld {
 protected:
  Treadmill* mill = nullptr;
  GameObject* magnet = nullptr;
  Material belt;
  GameObject* foot = nullptr;

  void SetUp() override {
    PropWorld::SetUp();
    GameObject& go = Box("Treadmill", {0, 0, 0}, {4, 0.4f, 2});
    go.GetComponent<BoxCollider>()->setIsTrigger(true);
    mill = &go.AddComponent<Treadmill>();
    magnet = &e.CreateObject("Magnet");
    magnet->SetActive(false);
    mill->magnetForce = magnet;
    mill->treadmillMaterial = &belt;
    foot = &Box("Foot", {0, 5, 0});
    foot->tag = "ragdoll";
    Frames(1);
  }
  // Calls the trigger callback directly, so the 1.5 s run from this call and not from a physics
  // contact. The foot's tag at that moment decides whether the step counts.
  void Step() { mill->OnTriggerEnter(*foot->GetComponent<Collider>()); }
};

TEST_F(TreadmillTest, AStepSwitchesTheMagnetOnForOneAndAHalfSeconds) {
  Step();
  EXPECT_TRUE(magnet->activeSelf());
  Seconds(1.0);
  Step();  // a second step during the 1.5 s does not extend them
  // The checks fall 1.48 s and 1.52 s after the first step, one on each side of 1.5 s. Had the
  // second step extended the time, the magnet would stay on until 2.5 s.
  Seconds(0.48);
  EXPECT_TRUE(magnet->activeSelf());
  Seconds(0.04);
  EXPECT_FALSE(magnet->activeSelf()) << "off 1.5 s after the first step";
  Seconds(0.5);
  // This step comes 2.02 s after the first. A switch-off left over from the step at 1 s would fall
  // due at 2.5 s, 0.48 s into the new period, and the check 1 s in would find the magnet off.
  Step();  // a new 1.5 s; the second step's switch-off was cancelled
  Seconds(1.0);
  EXPECT_TRUE(magnet->activeSelf());
  Seconds(0.52);
  EXPECT_FALSE(magnet->activeSelf());
}

TEST_F(TreadmillTest, OnlyARagdollStepCounts) {
  foot->tag = "Untagged";
  Step();
  EXPECT_FALSE(magnet->activeSelf());
  mill->magnetForce = nullptr;
  foot->tag = "ragdoll";
  Step();  // no magnet: nothing to switch, nothing breaks
  // The timer is looked up by name as a string, spelling included. The next test expects the same
  // string to be pending, so a false here is not just a wrong name.
  EXPECT_FALSE(mill->IsInvoking("DisableMagentForce"));
}

TEST_F(TreadmillTest, ABodyFallingOnTheBeltSwitchesTheMagnetOn) {
  Body(*foot);  // reaches the belt after about 0.95 s
  Seconds(1.5);
  EXPECT_TRUE(magnet->activeSelf());
  EXPECT_TRUE(mill->IsInvoking("DisableMagentForce"));
}

TEST_F(TreadmillTest, TheBeltScrollsWithGameTime) {
  Seconds(2);
  Vector2 offset = belt.mainTextureOffset();
  EXPECT_FLOAT_EQ(offset.x, 0);
  // Compared with the engine's clock and not with 2 s, because the frame run in SetUp counts too.
  EXPECT_NEAR(offset.y, e.time().time * 0.5, 1e-5);
  EXPECT_GT(offset.y, 0.9f);
}

class PusherTest : public PropWorld {};

TEST_F(PusherTest, TheForceFollowsTheDirectionAndAZeroDirectionPushesNothing) {
  struct Case {
    Vector3 direction;
    float magnitude;
    Vector3 force;
  };
  // {0, 3, 4} has length 5, so it becomes {0, 0.6, 0.8} and times 10 gives {0, 6, 8}. A length of
  // 1e-6 counts as zero; normalised, it would give 1000 along x.
  const Case cases[] = {{{0, 0, 1}, 1000, {0, 0, 1000}},
                        {{0, 3, 4}, 10, {0, 6, 8}},
                        {{0, 0, 0}, 1000, {0, 0, 0}},
                        {{1e-6f, 0, 0}, 1000, {0, 0, 0}}};
  for (const Case& c : cases) {
    GameObject& go = Box("Pusher", {0, 0, 0});
    Body(go);
    auto& cf = go.AddComponent<ConstantForce>();
    auto& push = go.AddComponent<applyconstantforce>();
    push.forceDirection = c.direction;
    push.forceMagnitude = c.magnitude;
    Frames(1);
    Vector3 f = cf.force();
    EXPECT_NEAR(f.x, c.force.x, 1e-3);
    EXPECT_NEAR(f.y, c.force.y, 1e-3);
    EXPECT_NEAR(f.z, c.force.z, 1e-3);
    Destroy(&go);
    Frames(1);
  }
}

TEST_F(PusherTest, TheDirectionIsReadAgainEveryFrame) {
  GameObject& go = Box("Pusher", {0, 0, 0});
  Body(go);
  auto& cf = go.AddComponent<ConstantForce>();
  auto& push = go.AddComponent<applyconstantforce>();
  Frames(1);
  push.forceDirection = {1, 0, 0};
  Frames(1);
  // The magnitude is left at its default, which this expects to be 1000.
  EXPECT_NEAR(cf.force().x, 1000, 1e-3);
}

TEST_F(PusherTest, ARagdollHitBurstsTheBarrelsBaseUp) {
  GameObject& stack = e.CreateObject("Barrels");
  std::vector<Rigidbody*> barrels;
  for (int i = 0; i < 3; ++i) {
    // The origin at the foot, below the shape: the burst lifts each barrel.
    GameObject& b = e.CreateObject("Barrel", &stack.transform());
    b.transform().setPosition({i * 2.0f, 0, 0});
    auto& box = b.AddComponent<BoxCollider>();
    (void)box.setCenter({0, 0.6f, 0});
    barrels.push_back(&Body(b, 10));
    barrels.back()->setUseGravity(false);
  }
  GameObject& trigger = Box("Burst", {0, 0, 5});
  auto& burst = trigger.AddComponent<ApplyForce>();
  burst.barrels = &stack;
  burst.applyForce = 500;
  // barrelsRB is filled from the children of the stack during this frame, so it has to run before
  // the first hit.
  Frames(1);
  ASSERT_EQ(burst.barrelsRB.size(), 3u);
  burst.OnCollisionEnter(Hit("Untagged"));
  Frames(1);
  EXPECT_NEAR(barrels[0]->velocity().y, 0, 1e-4) << "only a ragdoll bursts them";
  burst.OnCollisionEnter(Hit("ragdoll"));
  Frames(1);
  for (Rigidbody* b : barrels) EXPECT_GT(b->velocity().y, 0.1f);
}

}  // namespace
