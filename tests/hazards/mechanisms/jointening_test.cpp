// The jointed stack: which pieces are joined, and how strongly.
#include <cmath>

#include "engine/physics/fixed_joint.h"
#include "game/hazards/mechanisms/physics_setup.h"
#include "tests/hazards/mechanisms/prop_world.h"

using namespace rf;
using rf::testing::PropWorld;

namespace {

class JointeningTest : public PropWorld {
 protected:
  GameObject* root = nullptr;
  std::vector<GameObject*> pieces;

  // Touching unit cubes, one above the other, under one root.
  void Stack(int count, float baseY = 0.5f) {
    root = &e.CreateObject("Stack");
    for (int i = 0; i < count; ++i) {
      GameObject& p =
          Box("Piece" + std::to_string(i), {0, baseY + i, 0}, {1, 1, 1}, &root->transform());
      Body(p, 2);
      pieces.push_back(&p);
    }
  }
  std::vector<FixedJoint*> JointsOn(int i) const { return pieces[i]->GetComponents<FixedJoint>(); }
  static float Power(float y) { return std::pow(32 - y, 7.0f); }
};

TEST_F(JointeningTest, TouchingPiecesGetAJointFromEachSide) {
  Stack(3);
  auto& glue = root->AddComponent<TheJointening>();
  Frames(1);
  // 0 touches 1, 1 touches 0 and 2; 0 and 2 are 2 m apart.
  ASSERT_EQ(JointsOn(0).size(), 1u);
  ASSERT_EQ(JointsOn(1).size(), 2u);
  ASSERT_EQ(JointsOn(2).size(), 1u);
  EXPECT_EQ(JointsOn(0)[0]->connectedBody().get(), pieces[1]->GetComponent<Rigidbody>());
  EXPECT_EQ(JointsOn(2)[0]->connectedBody().get(), pieces[1]->GetComponent<Rigidbody>());
  for (GameObject* p : pieces) EXPECT_FLOAT_EQ(p->GetComponent<Rigidbody>()->mass(), 30);
  // The strength goes by the height of the piece that holds the joint.
  for (FixedJoint* j : JointsOn(1)) {
    EXPECT_FLOAT_EQ(j->breakForce(), 30 + Power(1.5f));
    EXPECT_FLOAT_EQ(j->breakTorque(), 30 + 0.5f * Power(1.5f));
  }
  EXPECT_FLOAT_EQ(JointsOn(0)[0]->breakForce(), 30 + Power(0.5f));
  EXPECT_FLOAT_EQ(glue.BreakForceAt(0), 30 + std::pow(32.0f, 7.0f));
  EXPECT_FLOAT_EQ(glue.BreakForceAt(31), 31);
  EXPECT_FLOAT_EQ(glue.BreakTorqueAt(31), 30.5f);
}

TEST_F(JointeningTest, ColliderOfAnotherRootGetsNoJoint) {
  Stack(2);
  GameObject& neighbour = Box("Neighbour", {0.9f, 0.5f, 0});
  Body(neighbour);
  GameObject& otherRoot = e.CreateObject("OtherStack");
  GameObject& nested = Box("Nested", {-0.9f, 0.5f, 0}, {1, 1, 1}, &otherRoot.transform());
  Body(nested);
  root->AddComponent<TheJointening>();
  Frames(1);
  EXPECT_TRUE(neighbour.GetComponents<FixedJoint>().empty());
  EXPECT_TRUE(nested.GetComponents<FixedJoint>().empty());
  EXPECT_EQ(JointsOn(0).size(), 1u) << "only its stack-mate";
  for (FixedJoint* j : JointsOn(0))
    EXPECT_EQ(j->connectedBody().get(), pieces[1]->GetComponent<Rigidbody>());
  EXPECT_FLOAT_EQ(neighbour.GetComponent<Rigidbody>()->mass(), 1) << "not its piece";
}

TEST_F(JointeningTest, APieceOwnChildColliderAndABodilessColliderAreSkipped) {
  Stack(1);
  Box("Handle", {0, 1.2f, 0}, {0.2f, 0.2f, 0.2f}, &pieces[0]->transform());
  Box("Static", {0.9f, 0.5f, 0}, {1, 1, 1}, &root->transform());  // no body: nothing to hold
  root->AddComponent<TheJointening>();
  Frames(1);
  for (Transform* t : root->GetComponentsInChildren<Transform>(true))
    EXPECT_TRUE(t->gameObject().GetComponents<FixedJoint>().empty()) << t->gameObject().name;
}

TEST_F(JointeningTest, AboveThirtyTwoMetresAJointWithoutStrengthIsLeftOut) {
  Stack(2, 32.2f);  // 32.2 and 33.2 m: a fractional power of a negative base has no value
  auto& glue = root->AddComponent<TheJointening>();
  glue.heightMulti = 7.5f;
  Frames(1);
  EXPECT_TRUE(JointsOn(0).empty());
  EXPECT_TRUE(JointsOn(1).empty());
  EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& l) {
    return l.find("'Piece1' at a height of 33.2 m is above 32 m") != std::string::npos;
  }));
  std::vector<ContentProblem> problems;
  glue.CheckContent(problems);
  EXPECT_EQ(problems.size(), 2u) << "both pieces stand too high";
  // With the odd default power, a piece just above still gets a weak joint: 30 - 1.2^7.
  glue.heightMulti = 7;
  EXPECT_NEAR(glue.BreakForceAt(33.2f), 30 - std::pow(1.2f, 7.0f), 1e-3);
  EXPECT_LT(glue.BreakForceAt(40), 0) << "and far above, none";
}

TEST_F(JointeningTest, AJoinedPieceOverhangingTheFloorIsHeldUp) {
  root = &e.CreateObject("Pair");
  for (int i = 0; i < 2; ++i) {
    pieces.push_back(
        &Box("Piece" + std::to_string(i), {float(i), 0.5f, 0}, {1, 1, 1}, &root->transform()));
    Body(*pieces.back());
  }
  // The floor ends at x = 0.7: alone, the second piece would tip off its edge.
  Box("Floor", {-4.3f, -0.5f, 0}, {10, 1, 10});
  root->AddComponent<TheJointening>();
  Seconds(2);
  EXPECT_NEAR(pieces[1]->transform().position().y, 0.5f, 0.05f);
}

}  // namespace
