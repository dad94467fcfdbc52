// The jellies: the block's push and cool-down, the side wobbles of the
// animated jelly, the rise.
#include "engine/anim/animator.h"
#include "game/hazards/jelly/anim_jelly_wobble.h"
#include "game/hazards/jelly/jelly_force.h"
#include "game/hazards/jelly/jelly_wobble.h"
#include "tests/hazards/explosives/blast_world.h"

using namespace rf;
using rf::testing::BlastWorld;

namespace {

constexpr float kJellyKick = 10 * 0.02f;  // forceMagnitude x step, at the defaults

class Jelly : public BlastWorld {
 protected:
  JellyForce& Block(Vector3 at = {}) {
    auto& go = e.CreateObject("Jelly");
    go.transform().setPosition(at);
    return go.AddComponent<JellyForce>();
  }
  // Hangs at a height of 30 without gravity, away from jelly and parts, so the only contacts are
  // those a test hands to OnCollisionEnter.
  GameObject& Bumper() {
    auto& go = e.CreateObject("Bumper");
    go.transform().setPosition({0, 30, 0});
    go.AddComponent<BoxCollider>();
    go.AddComponent<Rigidbody>().setUseGravity(false);
    return go;
  }
  // A bump, then the step that carries its push.
  void Bump(JellyForce& jelly, GameObject& by) {
    jelly.OnCollisionEnter(Touch(by));
    Frames(1);
  }
};

TEST_F(Jelly, BumpsWithinTheCoolDownPushOnceAndLaterBumpsAgain) {
  JellyForce& jelly = Block();
  // Off the centre along x only, so the whole kick shows up in the x velocity.
  auto& part = Part("part", {0.5f, 0, 0});
  GameObject& bumper = Bumper();
  Frames(1);
  Bump(jelly, bumper);
  EXPECT_FALSE(jelly.canApplyForce);
  EXPECT_NEAR(Velocity(part).x, kJellyKick, 1e-4);
  Frames(4);  // 0.1 s after the first bump
  Bump(jelly, bumper);
  EXPECT_NEAR(Velocity(part).x, kJellyKick, 1e-4) << "still cooling down";
  // Bump runs a frame itself, so the count is 1 + 4 + 1 + 9 = 15 frames of 0.02 s. The two checks
  // together place the end of the cool-down between 0.1 and 0.3 s.
  Frames(9);  // 0.3 s after the first bump
  EXPECT_TRUE(jelly.canApplyForce);
  Bump(jelly, bumper);
  EXPECT_NEAR(Velocity(part).x, 2 * kJellyKick, 1e-4);
  EXPECT_EQ(jelly.targetRigidbody.get(), bumper.GetComponent<Rigidbody>());
}

TEST_F(Jelly, OnlyABodyOnTheTouchingCollidersOwnObjectSetsItOff) {
  JellyForce& jelly = Block();
  auto& part = Part("part", {0.5f, 0, 0});
  GameObject& bumper = Bumper();
  auto& arm = e.CreateObject("Arm", &bumper.transform());
  arm.AddComponent<BoxCollider>();
  Frames(1);
  Collision c = Touch(bumper);
  // The arm has a collider but no Rigidbody of its own; the body is on its parent. The jelly must
  // look at the collider's own object and not search upward, or this touch would set it off.
  c.collider = arm.GetComponent<Collider>();  // a child collider of the bumper's body
  jelly.OnCollisionEnter(c);
  Frames(1);
  EXPECT_TRUE(jelly.canApplyForce);
  EXPECT_FALSE(jelly.targetRigidbody);
  EXPECT_EQ(Velocity(part), Vector3::zero());
}

TEST_F(Jelly, PushesOnlyRagdollPartsAndNotOneOnItsCentre) {
  JellyForce& jelly = Block({1, 1, 1});
  // A part exactly on the centre has no direction to be pushed in, so it must stay at rest and not
  // pick up an invalid velocity.
  auto& centre = Part("centre", {1, 1, 1});
  // At 0.8 from the centre this part is reached, while the one at 1.1 is not, so the radius lies
  // between. Its mass of 4 would cut the kick to a quarter if the push were an ordinary force.
  auto& above = Part("above", {1, 1.8f, 1}, 4);
  auto& beyond = Part("beyond", {1, 2.1f, 1});
  GameObject& crate = Bumper();
  // The crate is 0.8 from the centre, as far as the part that gets pushed, so its zero velocity
  // comes from not being a ragdoll part and not from distance.
  crate.transform().setPosition({1, 1, 0.2f});  // in the sphere, clear of the parts
  Frames(1);
  Bump(jelly, crate);
  EXPECT_EQ(Velocity(centre), Vector3::zero());
  EXPECT_NEAR(Velocity(above).y, kJellyKick, 1e-4) << "the same kick whatever the mass";
  EXPECT_EQ(Velocity(beyond), Vector3::zero());
  EXPECT_EQ(crate.GetComponent<Rigidbody>()->velocity(), Vector3::zero());
  EXPECT_FALSE(Broken(above)) << "the jelly breaks nothing";
}

class Wobble : public BlastWorld {
 protected:
  GameObject* jelly = nullptr;
  AnimJellyWobble* wobble = nullptr;
  Animator* animator = nullptr;
  Collider* part = nullptr;

  void SetUp() override {
    BlastWorld::SetUp();
    jelly = &Prefab("hazards/anim_jelly", {0, 0.4f, 0});
    wobble = jelly->GetComponent<AnimJellyWobble>();
    animator = jelly->GetComponent<Animator>();
    // Kept far above the jelly so that it enters no side volume by itself; the tests call
    // OnTriggerEnter directly.
    part = Part("part", {0, 20, 0}).GetComponent<Collider>();
    Frames(1);
  }
  jellyTrigger& Side(const std::string& name) {
    return *Find(*jelly, name).GetComponent<jellyTrigger>();
  }
  // A hit sets inAnim at once, but the animator changes state only as frames run, so state names
  // are read after this.
  void Settle() { Frames(2); }
};

TEST_F(Wobble, EachSidePlaysItsWobbleAndTheWobbleFreesTheJellyAtItsEnd) {
  struct Case {
    const char* side;
    const char* state;
  };
  // The three sides are hit in turn on the same jelly, so each case also depends on the one before
  // having freed it.
  for (const Case& c :
       {Case{"Top", "topWobble"}, Case{"Left", "leftWobble"}, Case{"Right", "rightWobble"}}) {
    SCOPED_TRACE(c.side);
    Side(c.side).OnTriggerEnter(*part);
    EXPECT_TRUE(wobble->inAnim);
    Settle();
    EXPECT_EQ(animator->currentStateName(), c.state);
    RunUntil(Time::time(), 1.0);
    EXPECT_FALSE(wobble->inAnim) << "freeInAnim came at the wobble's end";
    EXPECT_EQ(animator->currentStateName(), "idle");
  }
}

TEST_F(Wobble, ASideHitDuringAWobbleIsIgnored) {
  Side("Top").OnTriggerEnter(*part);
  Settle();
  Side("Left").OnTriggerEnter(*part);
  RunUntil(Time::time(), 1.0);
  ASSERT_FALSE(wobble->inAnim);
  // A left wobble remembered from the ignored hit would start once the jelly is idle again; these
  // frames give it the chance to show.
  Settle();
  EXPECT_EQ(animator->currentStateName(), "idle") << "no left wobble was queued";
  // The same side works now, which proves that the earlier hit was dropped because of the running
  // wobble.
  Side("Left").OnTriggerEnter(*part);
  Settle();
  EXPECT_EQ(animator->currentStateName(), "leftWobble");
}

TEST_F(Wobble, OnlyRagdollPartsWobbleIt) {
  auto& crate = e.CreateObject("Crate");
  // The collider sits on a plain object that was not made with Part, so it does not count as
  // ragdoll.
  Side("Top").OnTriggerEnter(crate.AddComponent<BoxCollider>());
  EXPECT_FALSE(wobble->inAnim);
}

TEST_F(Wobble, ASideWithoutAWobbleLocksTheJelly) {
  jellyTrigger& top = Side("Top");
  top.jellside = static_cast<jellyside>(7);
  top.OnTriggerEnter(*part);
  // The lock is taken even for a side that has no wobble. Only the end of a wobble releases it,
  // and here none is started.
  EXPECT_TRUE(wobble->inAnim);
  RunUntil(Time::time(), 2.0);
  EXPECT_TRUE(wobble->inAnim) << "nothing plays, so nothing frees it";
  EXPECT_EQ(animator->currentStateName(), "idle");
  // The lock belongs to the jelly and not to the side, so a proper side can no longer start its
  // wobble either.
  Side("Left").OnTriggerEnter(*part);
  Settle();
  EXPECT_EQ(animator->currentStateName(), "idle");
}

TEST_F(BlastWorld, TheJellySideReadsByNameOrNumber) {
  struct Case {
    Json in;
    bool ok;
    jellyside value;
    Json out;
  };
  // A number is accepted even when it names no side, and is written back as a number, while 2 is
  // written back by name. An unknown name or a boolean fails to load; the last two columns of
  // those rows are never compared.
  const Case cases[] = {{"leftSide", true, leftSide, "leftSide"},
                        {2, true, rightSide, "rightSide"},
                        {7, true, static_cast<jellyside>(7), 7},
                        {"bottomSide", false, TopSide, nullptr},
                        {true, false, TopSide, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.dump());
    jellyside v = TopSide;
    Status s = Codec<jellyside>::Load(c.in, v, nullptr);
    EXPECT_EQ(bool(s), c.ok) << (s ? "" : s.error());
    if (!c.ok) continue;
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(Codec<jellyside>::Dump(v), c.out);
  }
}

TEST_F(BlastWorld, TheRiseFollowsItsCurveOnceAndSnapsBack) {
  auto& go = e.CreateObject("Rising");
  // Inactive while it is filled in, so that the rise starts from the right position with its curve
  // and offset already set.
  go.SetActive(false);
  go.transform().setPosition({2, 1, 0});
  auto& rise = go.AddComponent<jellyWobble>();
  rise.movementCurve = AnimationCurve::Linear(0, 0, 1, 1);
  rise.moveOffset = {0, 0.5f, 1};
  go.SetActive(true);
  Frames(50);  // about 1 s of the 2 s rise
  EXPECT_EQ(rise.initialPosition, (Vector3{2, 1, 0}));
  Vector3 midway = go.transform().position();
  // Halfway the linear curve gives 0.5, so y is 1 + 0.5 x 0.5 = 1.25 and z is 1 x 0.5 = 0.5. One
  // frame more or less moves z by 0.01, which the tolerance covers.
  EXPECT_NEAR(midway.y, 1.25f, 0.02f);
  EXPECT_NEAR(midway.z, 0.5f, 0.02f);
  // Makes 102 frames or 2.04 s, just past the end. The comparison after it is exact, because the
  // start position is put back and not approached.
  Frames(52);
  EXPECT_EQ(go.transform().position(), (Vector3{2, 1, 0}));
  // Moved after the end: a rise that repeated or kept writing its position would pull the object
  // away from here.
  go.transform().setPosition({3, 3, 3});
  Frames(10);
  EXPECT_EQ(go.transform().position(), (Vector3{3, 3, 3})) << "it rises once";
}

}  // namespace
