/*
 * Checks the rule that pulls an object towards a target along chosen axes, first as plain
 * functions and then through three components. Step leaves a coordinate alone until the target is
 * further away than a threshold, then covers the fraction k of the gap; Rate makes k from speed
 * and seconds. The component tests expect the same arithmetic for frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include "game/ragdoll/rig_helpers_follow.h"
#include "tests/rig/rig_world.h"

using namespace rf;
using rig_testing::World;

namespace {

TEST(FollowRule, MovesOnlyBeyondTheThresholdAndSnapsAtFullRate) {
  // The threshold applies to the size of the gap in either direction: from 0 to -4 is 4, more than
  // 3, so a quarter of the way gives -1.
  struct Case {
    float own, target, threshold, k, out;
  } cases[] = {
      {0, 0.5f, 0.5f, 0.5f, 0},        // exactly at the threshold: stays
      {0, 0.51f, 0.5f, 0.5f, 0.255f},  // just beyond: half the way
      {0, -4, 3, 0.25f, -1},           // below the target
      {2, 10, 0.5f, 1, 10},            // k = 1 lands on the target
      {2, 10, 0.5f, 0, 2},             // k = 0 stays
      {5, 5, 0, 1, 5},                 // on the target with no threshold
      {0, 0.02f, 0.01f, 0.5f, 0.01f},  // RagdollFollowY's small threshold
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(follow_rule::Step(c.own, c.target, c.threshold, c.k), c.out)
        << c.own << " -> " << c.target << " threshold " << c.threshold << " k " << c.k;
}

TEST(FollowRule, RateIsSpeedTimesSecondsClampedToOne) {
  EXPECT_FLOAT_EQ(follow_rule::Rate(5, 0.02f), 0.1f);
  // 120 / 60 is 2, cut to 1 so that a step cannot overshoot; a negative speed gives 0 and so no
  // retreat.
  EXPECT_FLOAT_EQ(follow_rule::Rate(120, 1.0f / 60), 1);
  EXPECT_FLOAT_EQ(follow_rule::Rate(-3, 0.02f), 0);
  EXPECT_FLOAT_EQ(follow_rule::Rate(5, 0), 0);
}

struct Followers : ::testing::Test {
  World w;
  GameObject& target = w.Object("target", {1, 4, 7});
};

TEST_F(Followers, XyMovesBothAxesInTheSameFrame) {
  GameObject& doll = w.Object("doll");
  doll.AddComponent<ragdollFollowXy>().target = &target.transform();
  w.Frames(1);
  // The default speed of 5 over one frame.
  float k = 5.0f / 60;
  Vector3 p = doll.transform().position();
  EXPECT_FLOAT_EQ(p.x, 1 * k);
  EXPECT_FLOAT_EQ(p.y, 4 * k);
  EXPECT_EQ(p.z, 0) << "z is never followed";
}

TEST_F(Followers, EachFollowerKeepsToItsOwnAxes) {
  GameObject& onlyX = w.Object("onlyX");
  onlyX.AddComponent<ragdollFollow>().target = &target.transform();
  GameObject& onlyY = w.Object("onlyY");
  onlyY.AddComponent<RagdollFollowY>().target = &target.transform();
  w.Frames(1);
  EXPECT_FLOAT_EQ(onlyX.transform().position().x, 5.0f / 60);
  EXPECT_EQ(onlyX.transform().position().y, 0);
  EXPECT_EQ(onlyY.transform().position().x, 0);
  // This follower's default speed is 2, so it covers 4 x 2 / 60 = 0.13 m.
  EXPECT_FLOAT_EQ(onlyY.transform().position().y, 4 * 2.0f / 60);
}

TEST_F(Followers, AFastFollowerSnapsAndThenStaysWithinItsThreshold) {
  GameObject& doll = w.Object("doll");
  auto& f = doll.AddComponent<ragdollFollowXy>();
  f.target = &target.transform();
  f.followSpeed = 120;  // x 1/60 s = 2, clamped to 1
  w.Frames(1);
  EXPECT_EQ(doll.transform().position(), Vector3(1, 4, 0));
  // The gaps are now 0.4 in x and 2.9 in y. With the rate at 1 a step would land on the target, so
  // standing still can only come from the thresholds.
  target.transform().setPosition({1.4f, 6.9f, 7});  // inside both thresholds
  w.Frames(1);
  EXPECT_EQ(doll.transform().position(), Vector3(1, 4, 0));
}

TEST_F(Followers, WithoutATargetTheyWarnAndStay) {
  GameObject& doll = w.Object("doll", {3, 3, 3});
  doll.AddComponent<ragdollFollow>();
  doll.AddComponent<RagdollFollowY>();
  w.Frames(2);
  EXPECT_EQ(doll.transform().position(), Vector3(3, 3, 3));
  // Two components warn once in each of the two frames.
  EXPECT_EQ(w.Count("Target is not set."), 4);
}

}  // namespace
