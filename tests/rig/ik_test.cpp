/*
 * Checks the helpers that turn and place rig parts to suit their targets: first the angle and
 * rotation functions of ik_rule, then the components that act on scene objects during a frame.
 * Expected poses come from the targets' own poses or from vector arithmetic repeated in the test.
 * For the bike rider a frame seats the body, and the test then calls OnAnimatorIK itself to have
 * the limb goals written to the animator.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "game/ragdoll/rig_helpers_ik.h"
#include "tests/rig/rig_world.h"

using namespace rf;
using rig_testing::World;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation, up to the sign of the quaternion.
void ExpectSameTurn(Quaternion a, Quaternion b) {
  // For unit quaternions the dot product is the cosine of half the angle between the two
  // rotations, so both 1 and -1 mean no difference. A tolerance of 1e-4 here corresponds to about
  // 1.6 degrees.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1, 1e-4f);
}

TEST(IkRule, AngleBetweenIsInDegreesAndZeroForDegenerateVectors) {
  EXPECT_NEAR(ik_rule::AngleBetween({1, 0, 0}, {0, 3, 0}), 90, 1e-4);
  EXPECT_NEAR(ik_rule::AngleBetween({1, 0, 0}, {-2, 0, 0}), 180, 1e-3);
  EXPECT_NEAR(ik_rule::AngleBetween({1, 1, 0}, {2, 2, 0}), 0, 1e-2);
  EXPECT_EQ(ik_rule::AngleBetween({0, 0, 0}, {1, 0, 0}), 0);
  // These two are perpendicular, but their lengths multiply to 1e-16, so they count as having no
  // direction and give 0 instead of 90.
  EXPECT_EQ(ik_rule::AngleBetween({1e-8f, 0, 0}, {0, 1e-8f, 0}), 0)
      << "lengths' product below 1e-15";
}

TEST(IkRule, RotateAroundItsOwnPointTurnsWithoutMovingAndAZeroAxisDoesNothing) {
  World w;
  GameObject& go = w.Object("go", {1, 2, 3});
  ik_rule::RotateAround(go.transform(), {1, 2, 3}, {0, 1, 0}, 90);
  ExpectNear(go.transform().position(), {1, 2, 3});
  ExpectNear(go.transform().forward(), {1, 0, 0});  // +z turned clockwise about +y
  Quaternion before = go.transform().rotation();
  // The pivot is away from the object here, so a turn about a real axis would have moved it as
  // well.
  ik_rule::RotateAround(go.transform(), {0, 0, 0}, {0, 0, 0}, 45);
  EXPECT_EQ(go.transform().rotation(), before);
  // The pivot is 1 m away along x, so half a turn about y carries the object from x = 1 to x = -1.
  ik_rule::RotateAround(go.transform(), {0, 2, 3}, {0, 1, 0}, 180);
  ExpectNear(go.transform().position(), {-1, 2, 3});
}

struct CustomIk : ::testing::Test {
  World w;
  GameObject& target = w.Object("target", {0, 2, 4});
  // The handle sits at the origin, so the target's position is also the direction from the handle
  // to it.
  GameObject& handle = w.Object("handle", {0, 0, 0});
  CustomIKController& ik = w.Object("ik").AddComponent<CustomIKController>();
  void SetUp() override {
    ik.target = &target.transform();
    ik.ikHandle = &handle.transform();
  }
};

TEST_F(CustomIk, WithoutAHintTheHandleFacesTheTargetAndStaysPut) {
  // The handle still turns the whole way to the target, so weight does not scale the turn in this
  // case.
  ik.weight = 0.3f;
  w.Frames(1);
  ExpectNear(handle.transform().position(), {0, 0, 0});
  ExpectNear(handle.transform().forward(), Vector3(0, 2, 4).normalized());
}

TEST_F(CustomIk, WithAHintTheTenTurnsShareOneAxisAndAngle) {
  GameObject& hint = w.Object("hint", {3, 0, 0});
  ik.hintTransform = &hint.transform();
  Vector3 t{0, 2, 4}, h{3, 0, 0}, p{0, 0, 0};
  // The axis is perpendicular to the lines from hint to target and from handle to target, and the
  // angle is the one between those lines, here about 33.9 degrees.
  Vector3 axis = Vector3::Cross((t - h).normalized(), (t - p).normalized());
  float angle = ik_rule::AngleBetween(t - p, t - h);
  w.Frames(1);
  ExpectNear(handle.transform().position(), p);
  // One frame applies ten turns. They pivot on the handle's own position, so it stays put, the
  // axis and angle come out the same again, and the turns add up to about 339 degrees.
  ExpectSameTurn(handle.transform().rotation(), Quaternion::AngleAxis(10 * angle, axis));
}

TEST_F(CustomIk, AHintInLineWithTheTargetTurnsNothing) {
  // Target minus hint is (0, 4, 8), parallel to target minus handle, (0, 2, 4). The cross product
  // is therefore zero, and a zero axis turns nothing.
  GameObject& hint = w.Object("hint", {0, -2, -4});  // behind the handle, on the same line
  ik.hintTransform = &hint.transform();
  w.Frames(1);
  EXPECT_EQ(handle.transform().rotation(), Quaternion::identity());
}

TEST_F(CustomIk, NothingHappensWithoutATarget) {
  ik.target = nullptr;
  w.Frames(1);
  EXPECT_EQ(handle.transform().rotation(), Quaternion::identity());
}

TEST(IkPositionFollow, TheFollowerTakesThisObjectsWorldPose) {
  World w;
  GameObject& anchor = w.Object("anchor", {1, 2, 3});
  anchor.transform().setRotation(Quaternion::Euler(0, 90, 0));
  GameObject& hand = w.Object("hand", {9, 9, 9});
  // The component sits on the anchor and writes the anchor's pose to objectToFollow, so the object
  // named there is the one that moves.
  anchor.AddComponent<IKPositionFollow>().objectToFollow = &hand.transform();
  w.Frames(1);
  ExpectNear(hand.transform().position(), {1, 2, 3});
  ExpectSameTurn(hand.transform().rotation(), Quaternion::Euler(0, 90, 0));
}

TEST(BikeIk, TheRiderSitsOnTheBikeAndItsLimbsReachTheTargets) {
  World w;
  GameObject& bike = w.Object("bike", {4, 1, -2});
  bike.transform().setRotation(Quaternion::Euler(0, 30, 0));
  GameObject& rider = w.Object("rider");
  auto& animator = rider.AddComponent<Animator>();
  // Each limb target has a different x, so goals written to the wrong limb would show.
  GameObject& lh = w.Object("lh", {1, 0, 0});
  GameObject& rh = w.Object("rh", {2, 0, 0});
  GameObject& lf = w.Object("lf", {3, 0, 0});
  GameObject& rf = w.Object("rf", {4, 0, 0});
  // Only this target is turned, so the rotation check at the end cannot pass on an identity
  // rotation.
  rf.transform().setRotation(Quaternion::Euler(10, 0, 0));
  GameObject& holder = w.Dormant("holder");
  auto& ik = holder.AddComponent<RagdollBikeIK>();
  ik.bike = &bike;
  ik.ragdoll = &rider;
  ik.leftHandIKTarget = &lh.transform();
  ik.rightHandIKTarget = &rh.transform();
  ik.leftFootIKTarget = &lf.transform();
  ik.rightFootIKTarget = &rf.transform();
  holder.SetActive(true);
  w.Frames(1);
  // The animator was never assigned by the test; the component finds it through the ragdoll
  // object.
  EXPECT_EQ(ik.ragdollAnimator.get(), &animator);
  ExpectNear(rider.transform().position(), {4, 1, -2});
  ExpectSameTurn(rider.transform().rotation(), Quaternion::Euler(0, 30, 0));

  ik.OnAnimatorIK(0);
  const std::pair<AvatarIKGoal, Vector3> goals[] = {{AvatarIKGoal::LeftHand, {1, 0, 0}},
                                                    {AvatarIKGoal::RightHand, {2, 0, 0}},
                                                    {AvatarIKGoal::LeftFoot, {3, 0, 0}},
                                                    {AvatarIKGoal::RightFoot, {4, 0, 0}}};
  for (auto [goal, where] : goals) ExpectNear(animator.GetIKPosition(goal), where);
  ExpectSameTurn(animator.GetIKRotation(AvatarIKGoal::RightFoot), Quaternion::Euler(10, 0, 0));
}

}  // namespace
