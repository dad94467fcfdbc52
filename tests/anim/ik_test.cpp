/*
 * Tests the two-bone solver first on bare transforms, then through the animator's IK pass. MakeArm
 * builds the same three-joint chain each time, with a reach of 0.3 + 0.25 = 0.55 m. In the full
 * path the animator calls OnAnimatorIK, Reacher answers by setting goals and weights, and the
 * animator then solves the chain assigned to the left hand.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/two_bone_ik.h"
#include "tests/anim/anim_fixture.h"

using namespace rf;

namespace {

// Reaches for a goal during the animator's IK pass, as rider and reach helpers do.
struct Reacher : Behaviour {
  // Goal position and rotation are in world space, as the tests compare them with the hand's world
  // pose.
  Vector3 goal;
  Quaternion goalRotation;
  float weight = 1;
  int passes = 0;
  // Sets the goal afresh on each pass and counts the passes. It needs an Animator on the same
  // object, since the pointer is used without a check.
  void OnAnimatorIK(int) override {
    ++passes;
    auto* a = GetComponent<Animator>();
    a->SetIKPositionWeight(AvatarIKGoal::LeftHand, weight);
    a->SetIKRotationWeight(AvatarIKGoal::LeftHand, weight);
    a->SetIKPosition(AvatarIKGoal::LeftHand, goal);
    a->SetIKRotation(AvatarIKGoal::LeftHand, goalRotation);
  }
};

// Plain pointers into the engine's objects, valid only until the upper arm is destroyed.
struct Arm {
  Transform *upper, *lower, *end;
};

// Shoulder at (0, 1.5, 0), a 0.3 m upper arm and a 0.25 m forearm hanging down.
Arm MakeArm(Engine& e, GameObject& body) {
  // Each joint is a child of the one before, so turning the upper arm carries the rest along. With
  // the body at the origin the hand starts at y = 1.5 - 0.3 - 0.25 = 0.95.
  auto& upper = e.CreateObject("UpperArm", &body.transform()).transform();
  upper.setLocalPosition({0, 1.5f, 0});
  auto& lower = e.CreateObject("Forearm", &upper).transform();
  lower.setLocalPosition({0, -0.3f, 0});
  auto& end = e.CreateObject("Hand", &lower).transform();
  end.setLocalPosition({0, -0.25f, 0});
  return {&upper, &lower, &end};
}

// The tolerance applies to each axis, not to the distance.
void ExpectNear(Vector3 a, Vector3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// All four goals lie between 0.40 and 0.50 m from the shoulder, inside the reach of 0.55 m. The
// length checks show that the solver only turns the joints and does not stretch a bone to get
// there.
TEST(TwoBoneIK, ReachesReachableGoalsKeepingBoneLengths) {
  Engine e;
  auto& body = e.CreateObject("Body");
  struct Case {
    Vector3 goal;
    const Vector3* hint;
  };
  Vector3 forwardHint{0, 1.3f, 1};
  Case cases[] = {{{0.2f, 1.2f, 0.3f}, nullptr},
                  {{0.0f, 1.5f, 0.5f}, nullptr},  // straight ahead at shoulder height
                  {{0.35f, 1.3f, 0.0f}, &forwardHint},
                  {{0.0f, 1.1f, 0.1f}, nullptr}};  // close in: a sharp bend
  for (auto& c : cases) {
    Arm arm = MakeArm(e, body);
    TwoBoneGoal goal{c.goal, 1, Quaternion::identity(), 0, c.hint};
    SolveTwoBoneIK(*arm.upper, *arm.lower, *arm.end, goal);
    ExpectNear(arm.end->position(), c.goal, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(arm.upper->position(), arm.lower->position()), 0.3f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(arm.lower->position(), arm.end->position()), 0.25f, 1e-4f);
    if (c.hint) {
      // Shoulder, hand and goal all have z = 0 in this case, so only the hint can move the elbow
      // forward.
      EXPECT_GT(arm.lower->position().z, 0.05f) << "the elbow bends toward the hint";
    }
    // Removes the whole chain at once, as no frame runs here, and the next case starts with a
    // fresh, straight arm.
    e.DestroyImmediate(&arm.upper->gameObject());
  }
}

TEST(TwoBoneIK, OutOfReachStretchesTowardTheGoalAndHalfWeightGoesHalfway) {
  Engine e;
  auto& body = e.CreateObject("Body");
  Arm arm = MakeArm(e, body);
  SolveTwoBoneIK(*arm.upper, *arm.lower, *arm.end, {{2, 1.5f, 0}, 1, {}, 0, nullptr});
  // The goal is 2 m away at shoulder height, so the arm ends straight along x at its full 0.55 m.
  ExpectNear(arm.end->position(), {0.55f, 1.5f, 0}, 1e-3f);

  Arm half = MakeArm(e, body);
  Vector3 start = half.end->position();  // (0, 0.95, 0)
  Vector3 goal{0.3f, 1.2f, 0.2f};
  SolveTwoBoneIK(*half.upper, *half.lower, *half.end, {goal, 0.5f, {}, 0, nullptr});
  // Halfway from (0, 0.95, 0) to the goal is (0.15, 1.075, 0.1).
  ExpectNear(half.end->position(), Vector3::Lerp(start, goal, 0.5f), 1e-3f);
}

struct AnimatorIK : rf::testing::AnimFixture {};

// The controller's ikPass flag asks for the pass. The ride state has no clip, so nothing but the
// solver moves the bones, and the last solved pose can stay in the second frame.
TEST_F(AnimatorIK, PassCallsOnAnimatorIKAndSolvesTheGoal) {
  Write("anim/rider.json", R"({"kind": "controller", "ikPass": true, "states": {"ride": {}}})");
  auto& body = e.CreateObject("Rider");
  Arm arm = MakeArm(e, body);
  auto& reacher = body.AddComponent<Reacher>();
  reacher.goal = {0.25f, 1.25f, 0.25f};
  reacher.goalRotation = Quaternion::Euler(0, 90, 0);
  auto& anim = body.AddComponent<Animator>();
  ASSERT_TRUE(SetField(anim, "controller", {{"asset", "anim/rider"}}, &e.sceneResolver()));
  // Order matters: upper, lower, end. The LeftHand goal is solved on this chain.
  anim.leftHandChain = {arm.upper, arm.lower, arm.end};
  e.RunFrame(1.0 / 60);
  EXPECT_EQ(reacher.passes, 1);
  ExpectNear(arm.end->position(), reacher.goal, 1e-3f);
  EXPECT_LT(Quaternion::Angle(arm.end->rotation(), reacher.goalRotation), 0.1f);

  reacher.setEnabled(false);  // no goal this frame: the pose stays as solved
  Vector3 before = arm.end->position();
  e.RunFrame(1.0 / 60);
  EXPECT_EQ(reacher.passes, 1);
  ExpectNear(arm.end->position(), before, 1e-6f);
}

}  // namespace
