// The props that set a bomb off: the plunger detonators, the molotov and the
// cannon, from their prefabs with their clips.
#include "engine/anim/animator.h"
#include "engine/render/renderer.h"
#include "game/hazards/explosives/bomb.h"
#include "game/hazards/explosives/canon.h"
#include "game/hazards/explosives/detonators.h"
#include "game/hazards/explosives/fire_by_molotov.h"
#include "tests/hazards/explosives/blast_world.h"

using namespace rf;
using rf::testing::BlastWorld;

namespace {

class Props : public BlastWorld {
 protected:
  // A body that walks into a trigger volume, tagged `tag`.
  Collider& Visitor(const std::string& tag) {
    auto& go = e.CreateObject("visitor-" + tag);
    go.tag = tag;
    // The visitor waits 40 m up with gravity off, so it cannot drift into a volume by itself.
    // Tests pass its collider straight to the trigger handler.
    go.transform().setPosition({0, 40, 0});
    auto& c = go.AddComponent<BoxCollider>();
    go.AddComponent<Rigidbody>().setUseGravity(false);
    return c;
  }
  float PlungerHeight(GameObject& detonator) {
    // The local height does not depend on where the detonator stands; the plunger rests at 0.35
    // and counts as down below 0.1.
    return Find(detonator, "Plunger").transform().localPosition().y;
  }
};

TEST_F(Props, APusherPushesThePlungerAndTheBlastComesWhenItIsDown) {
  GameObject& det = Prefab("hazards/detonator", {0, 0, 0});
  auto& trigger = *det.GetComponent<detonatorTrigger>();
  // 30 m is far outside the 1 m contact limit, so a break here proves that the detonator used the
  // remote blast.
  auto& part = Part("far", {0, 0, 30});
  Frames(1);
  ASSERT_TRUE(trigger.bomb) << "the bomb on the same object is found";
  trigger.OnTriggerEnter(Visitor("pusher"));
  EXPECT_TRUE(trigger.iscalled);
  double pushed = Time::time();
  // The checks at 0.45 s and 0.55 s bracket the moment the plunger is down, about half a second
  // after the push. Both are measured from the same start time.
  RunUntil(pushed, 0.45);
  EXPECT_FALSE(Broken(part)) << "the plunger is still on its way down";
  EXPECT_TRUE(Find(det, "TNT").activeSelf());
  RunUntil(pushed, 0.55);
  EXPECT_LT(PlungerHeight(det), 0.1f);
  EXPECT_TRUE(Broken(part)) << "the remote blast reaches 30 m";
  EXPECT_FALSE(Find(det, "TNT").activeSelf());
  EXPECT_TRUE(Find(det, "Explosion").activeSelf());
}

TEST_F(Props, OnlyTheFirstPusherMovesThePlunger) {
  GameObject& det = Prefab("hazards/detonator", {0, 0, 0});
  auto& trigger = *det.GetComponent<detonatorTrigger>();
  Frames(1);
  trigger.OnTriggerEnter(Visitor("Untagged"));
  EXPECT_FALSE(trigger.iscalled) << "a body not tagged \"pusher\" does nothing";
  Frames(10);
  EXPECT_FLOAT_EQ(PlungerHeight(det), 0.35f);
  trigger.OnTriggerEnter(Visitor("pusher"));
  // One second is well past the 0.55 s by which the first test finds the plunger down, so the
  // second pusher meets a finished movement.
  RunUntil(Time::time(), 1);
  ASSERT_LT(PlungerHeight(det), 0.1f);
  trigger.OnTriggerEnter(Visitor("pusher"));
  Frames(5);
  EXPECT_LT(PlungerHeight(det), 0.1f) << "a second pusher does not start the plunger again";
}

TEST_F(Props, ThePushDownDetonatorOnlySwapsItsObjects) {
  GameObject& det = Prefab("hazards/detonator_push_down", {0, 0, 0});
  // The part is about 0.71 m from the origin, close enough for a blast to break, so its survival
  // shows that the swap of objects sets off none.
  auto& part = Part("near", {0.5f, 0.5f, 0});
  Frames(1);
  det.GetComponent<detonatorPushDown>()->detonate();
  RunUntil(Time::time(), 0.6);
  EXPECT_FALSE(Find(det, "TNT").activeSelf());
  EXPECT_TRUE(Find(det, "Explosion").activeSelf());
  EXPECT_FALSE(Broken(part));
}

TEST_F(Props, TheMolotovShowsAtOnceDropsTheCansAtATenthOfASecondLaterAndBlastsAt03) {
  GameObject& set = Prefab("hazards/molotov", {0, 0, 0});
  GameObject& bottle = Find(set, "Bottle");
  auto& molotov = *bottle.GetComponent<fireByMolotov>();
  auto& part = Part("far", {0, 0, 20});
  Frames(1);
  molotov.OnTriggerEnter(Visitor("Untagged"));  // any body lights it
  double lit = Time::time();
  EXPECT_TRUE(Find(set, "Flames").activeSelf());
  EXPECT_TRUE(Find(set, "Burst").activeSelf());
  EXPECT_FALSE(bottle.GetComponent<MeshRenderer>()->enabled()) << "the bottle vanishes at once";
  // Pairs of checks bracket each delay: the cans and the neck go between 0.18 s and 0.22 s, the
  // blast comes between 0.28 s and 0.32 s.
  RunUntil(lit, 0.18);
  EXPECT_TRUE(Find(set, "Cans").activeSelf());
  EXPECT_TRUE(Find(set, "Bottle/Neck").activeSelf());
  RunUntil(lit, 0.22);
  EXPECT_FALSE(Find(set, "Cans").activeSelf());
  EXPECT_FALSE(Find(set, "Bottle/Neck").activeSelf());
  EXPECT_FALSE(Broken(part));
  RunUntil(lit, 0.28);
  EXPECT_FALSE(Broken(part));
  RunUntil(lit, 0.32);
  EXPECT_TRUE(Broken(part));
  molotov.OnTriggerEnter(Visitor("Untagged"));
  // The first entry's delayed calls have run by now, so a pending call could only come from this
  // second entry.
  EXPECT_FALSE(molotov.IsInvoking()) << "it lights once";
}

TEST_F(Props, TheCannonFiresOnItsClipsBlastMomentOnce) {
  GameObject& set = Prefab("hazards/canon_bomb", {0, 0, 0});
  GameObject& canonObject = Find(set, "Canon");
  auto& mouth = *Find(set, "Canon/Mouth").GetComponent<canonTrigger>();
  auto& part = Part("far", {0, 0, 25});
  Frames(1);
  // The trigger has to find the cannon above it in the hierarchy, since the shot is passed on
  // through this reference.
  ASSERT_EQ(mouth.canon.get(), canonObject.GetComponent<canon>());
  mouth.OnTriggerEnter(Visitor("Untagged"));
  EXPECT_TRUE(mouth.isEntered);
  double fired = Time::time();
  // The blast moment of the clip lies between these two checks, at 0.25 s and 0.35 s after the
  // entry.
  RunUntil(fired, 0.25);
  EXPECT_FALSE(Broken(part));
  RunUntil(fired, 0.35);
  EXPECT_TRUE(Broken(part));
  EXPECT_TRUE(canonObject.activeSelf()) << "the cannon stays after its shot";
  // The cannon uses the remote blast, which breaks parts at 25 m but neither hides the cannon nor
  // shows the explosion object.
  EXPECT_FALSE(Find(set, "Explosion").activeSelf());
}

TEST_F(Props, WithoutTheirBombThePropsRunAndBreakNothing) {
  auto& go = e.CreateObject("Bare");
  auto& molotov = go.AddComponent<fireByMolotov>();
  auto& trigger = go.AddComponent<detonatorTrigger>();
  auto& cannon = go.AddComponent<canon>();
  auto& part = Part("near", {0.2f, 0, 0});
  Frames(1);
  molotov.OnTriggerEnter(Visitor("Untagged"));
  // 0.4 s goes past the molotov's blast at 0.3 s, so its delayed call runs with no bomb to set
  // off.
  RunUntil(Time::time(), 0.4);
  trigger.OnTriggerEnter(Visitor("pusher"));
  // The methods normally reached at the end of a clip are called directly, because the bare
  // objects have no clips to call them.
  trigger.detonaterCalled();
  cannon.explodeCanon();
  cannon.exploded();
  EXPECT_FALSE(Broken(part));
}

}  // namespace
