// The size power-up: its scale ramp, its last value, and the shrinking one's
// blast.
#include "engine/kits/puppet/puppet_scale.h"
#include "game/hazards/explosives/bomb.h"
#include "game/hazards/jelly/power_up_size.h"
#include "tests/hazards/explosives/blast_world.h"

using namespace rf;
using rf::testing::BlastWorld;

namespace {

class PowerUp : public BlastWorld {
 protected:
  PuppetScale* scaling = nullptr;
  headCollisionBreak* hips = nullptr;
  GameObject* shown = nullptr;
  GameObject* hidden = nullptr;

  void SetUp() override {
    BlastWorld::SetUp();
    hips = &Part("hips", {0, 1, 0});
    scaling = &character->AddComponent<PuppetScale>();
  }
  powerUpSize& Make(float amount, bool withBomb) {
    auto& go = e.CreateObject("PowerUp");
    go.transform().setPosition({0, 1, 3});
    auto& p = go.AddComponent<powerUpSize>();
    // The bomb goes on the power-up's own object, where the end of a shrink finds it.
    if (withBomb) go.AddComponent<bomb>();
    p.ragdollScaling = scaling;
    p.scalingAmount = amount;
    // One object starts hidden and the other visible, so taking the power-up has to flip both for
    // the tests to see it.
    shown = &e.CreateObject("Taken");
    shown->SetActive(false);
    hidden = &e.CreateObject("Orb");
    p.turnOnObject = {shown};
    p.turnOffObject = {hidden};
    Frames(1);
    return p;
  }
  // The power-up has no collider and stands 3 away from the hips, so this direct call is the only
  // way it gets taken.
  void Enter(powerUpSize& p) { p.OnTriggerEnter(*hips->GetComponent<Collider>()); }
};

TEST_F(PowerUp, GrowsForTwoSecondsAndStopsAtTheLastFramesScale) {
  powerUpSize& p = Make(10, false);
  e.RunFrame(0.3);  // the ramp's first step is the frame time it was taken in
  Enter(p);
  EXPECT_TRUE(p.isentered);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_FALSE(hidden->activeSelf());
  // Frames of 0.3 s: the ramp is set at 0, 0.3, ..., 1.8; 2.1 is past the duration.
  for (int i = 0; i < 12; ++i) e.RunFrame(0.3);
  // The last step inside the 2 s is at 1.8, a share of 0.9, which gives 1 + 9 x 0.9 = 9.1. The
  // final amount is never written when the frames step over the end.
  EXPECT_NEAR(scaling->masterScale(), 1 + 9 * 0.9f, 1e-3) << "not snapped to 10";
  EXPECT_FALSE(Broken(*hips)) << "growing breaks nothing";
}

TEST_F(PowerUp, AtFrameTimesThatReachTheDurationItEndsJustUnderTenTimes) {
  powerUpSize& p = Make(10, false);
  Enter(p);
  for (int i = 0; i < 180; ++i) e.RunFrame(1.0 / 60);
  // One frame before the end the scale is about 9.93. The range accepts that as well as a last
  // step landing on the duration itself, since summed frame times may fall on either side of it.
  EXPECT_GT(scaling->masterScale(), 9.8f);
  EXPECT_LE(scaling->masterScale(), 10);
}

TEST_F(PowerUp, AShrinkingOneEndsWithItsBombsBlast) {
  powerUpSize& p = Make(0.5f, true);
  Enter(p);
  for (int i = 0; i < 9; ++i) e.RunFrame(0.2);  // 1.6 s
  // At 1.6 s of 2 the scale should be 1 - 0.5 x 0.8 = 0.6, so the shrink is well under way when
  // the hips are checked.
  EXPECT_LT(scaling->masterScale(), 0.7f);
  EXPECT_FALSE(Broken(*hips)) << "no blast before the shrink ends";
  for (int i = 0; i < 5; ++i) e.RunFrame(0.2);
  // A last step at 1.8 s leaves 0.55 and one at 2.0 s leaves 0.5; the tolerance is meant to span
  // both.
  EXPECT_NEAR(scaling->masterScale(), 0.5f, 0.05f) << "about half";
  EXPECT_TRUE(Broken(*hips));
  EXPECT_TRUE(gm->isWin);
}

TEST_F(PowerUp, WithoutABombAShrinkBreaksNothing) {
  // The counterpart to the test above: shrinking alone does no damage, so the break there is the
  // bomb's work.
  powerUpSize& p = Make(0.5f, false);
  Enter(p);
  for (int i = 0; i < 15; ++i) e.RunFrame(0.2);
  EXPECT_FALSE(Broken(*hips));
}

TEST_F(PowerUp, ASecondBodyChangesNothing) {
  powerUpSize& p = Make(2, false);
  Enter(p);
  for (int i = 0; i < 15; ++i) e.RunFrame(0.2);
  float reached = scaling->masterScale();
  // Both objects are put back to how they were before the taking, so a second taking would show by
  // flipping them again, even if the scale happened to end up the same.
  shown->SetActive(false);
  hidden->SetActive(true);
  Enter(p);
  for (int i = 0; i < 5; ++i) e.RunFrame(0.2);
  EXPECT_FLOAT_EQ(scaling->masterScale(), reached);
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_TRUE(hidden->activeSelf());
}

TEST_F(PowerUp, WithoutARagdollScaleItStillRunsItsCourse) {
  powerUpSize& p = Make(0.5f, true);
  // Only the power-up's reference is dropped. The ragdoll keeps its PuppetScale, so the test can
  // still read that its scale stayed at 1.
  p.ragdollScaling.reset();
  Enter(p);
  for (int i = 0; i < 15; ++i) e.RunFrame(0.2);
  EXPECT_FLOAT_EQ(scaling->masterScale(), 1);
  EXPECT_TRUE(Broken(*hips)) << "the bomb still goes off at the end";
}

TEST_F(PowerUp, AZeroDurationScalesAtOnce) {
  powerUpSize& p = Make(3, false);
  // A share of a zero duration cannot be worked out by division, so a single frame must already
  // give the full amount of 3.
  p.durationOfIncease = 0;
  Enter(p);
  e.RunFrame(0.02);
  EXPECT_FLOAT_EQ(scaling->masterScale(), 3);
}

}  // namespace
