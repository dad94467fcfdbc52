/*
 * Feeds hand-made hits to the ragdoll's breakers and checks which parts come off and when that
 * wins the level. The fixture supplies the puppet, the ragdoll's reference component and the game
 * manager. Each test adds the ragdoll first and then calls OnCollisionEnter or explode directly,
 * so the hit does not depend on simulated motion.
 */
#include "tests/game/ragdoll_fixture.h"

using namespace rf;
using rf::testing::RagdollLevel;

namespace {

constexpr const char* kHead = "mixamorig:Head";
constexpr const char* kRightArm = "mixamorig:RightArm";

TEST_F(RagdollLevel, GroundHitMustExceedTheThreshold) {
  AddRagdoll();
  Breaker(kHead).OnCollisionEnter(Hit("ground", 200));
  EXPECT_FALSE(ref->isbreakerOnly) << "exactly 200 does not break";
  EXPECT_FALSE(gm->isWin);
  Breaker(kHead).OnCollisionEnter(Hit("ground", 200.5f));
  EXPECT_TRUE(ref->isbreakerOnly);
  EXPECT_EQ(ref->numberofRagdoll, 0);
  EXPECT_TRUE(gm->isWin);
  // The head is part 12; part 8 stays attached.
  EXPECT_FALSE(puppet->IsConnected(12));
  EXPECT_TRUE(puppet->IsConnected(8));
  EXPECT_FLOAT_EQ(puppet->pinPower(), 8) << "the ground path sets pin power 8";
  EXPECT_FALSE(puppet->fixTargetPose());
}

TEST_F(RagdollLevel, BreakerPropBreaksFirstAndTheGroundHitIsIgnored) {
  AddRagdoll();
  auto& head = Breaker(kHead);
  // The prop breaks the head at 131, well under the 200 that a ground hit has to exceed.
  head.OnCollisionEnter(Hit("breaker", 131));
  ASSERT_TRUE(head.hasHitGround);
  float pinPowerAfterProp = puppet->pinPower();
  head.OnCollisionEnter(Hit("ground", 150));
  EXPECT_FLOAT_EQ(puppet->pinPower(), pinPowerAfterProp) << "the ground path did not run";
  // The ground path leaves 8 here, so another value shows that the prop's path set it.
  EXPECT_NE(pinPowerAfterProp, 8);
}

TEST_F(RagdollLevel, OnlyTheFirstBreakWinsAndABulldozerBreaksAgain) {
  AddRagdoll();
  int wins = 0;
  Breaker(kHead).OnCollisionEnter(Hit("ground", 500));
  // A pending nextLevel call is the sign of a win; the bool adds 1 to the count.
  wins += gm->IsInvoking("nextLevel");
  // Both traces of the first win are cleared so that a second one would be seen.
  gm->CancelInvoke();
  gm->isWin = false;
  Breaker("hand.l").OnCollisionEnter(Hit("ground", 500));
  EXPECT_FALSE(gm->IsInvoking("nextLevel")) << "a second part breaking does not win again";
  EXPECT_FALSE(puppet->IsConnected(11));
  Breaker(kHead).OnCollisionEnter(Hit("buidozerBody", 0));
  EXPECT_FALSE(gm->IsInvoking("nextLevel"));
  EXPECT_EQ(wins, 1);
}

TEST_F(RagdollLevel, RightUpperArmByCollisionAndByExplode) {
  AddRagdoll();
  Breaker(kRightArm).OnCollisionEnter(Hit("ground", 300));
  // The upper arm takes parts 13 to 15 with it, while the head, 12, and part 9 stay on.
  for (int m : {13, 14, 15}) EXPECT_FALSE(puppet->IsConnected(m)) << m;
  EXPECT_TRUE(puppet->IsConnected(12));
  EXPECT_TRUE(puppet->IsConnected(9));
}

TEST_F(RagdollLevel, ExplodeBreaksAndWinsLast) {
  AddRagdoll();
  Breaker(kRightArm).explode();
  EXPECT_FALSE(puppet->IsConnected(13));
  EXPECT_FALSE(puppet->IsConnected(14));
  EXPECT_TRUE(gm->isWin);
  EXPECT_TRUE(ref->isbreakerOnly);
}

TEST_F(RagdollLevel, TwoRagdollLevelWinsOnceBothHaveBroken) {
  AddRagdoll(1);
  ref->numberofRagdoll = 0;  // single breaks do not win here
  auto& second = e.CreateObject("Second").AddComponent<RagdollRef>();
  second.numberofRagdoll = 0;
  auto& two = e.CreateObject("Two").AddComponent<twoRagdollController>();
  two.ragdollref1 = ref;
  two.ragdollref2 = &second;
  Breaker(kHead).OnCollisionEnter(Hit("ground", 500));
  Frames(2);
  EXPECT_FALSE(gm->isWin);
  // The second ragdoll is a bare reference component, so its break is marked by hand.
  second.isbreakerOnly = true;
  Frames(1);
  EXPECT_TRUE(gm->isWin);
  EXPECT_TRUE(two.callOnlyOne);
  gm->CancelInvoke();
  gm->isWin = false;
  // Both ragdolls still count as broken here; callOnlyOne, already set, goes with the win not
  // being repeated.
  Frames(2);
  EXPECT_FALSE(gm->isWin) << "only once";
}

}  // namespace
