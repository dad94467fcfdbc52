#include "tests/puppet/rig_fixture.h"

namespace rf::testing {
namespace {

class MasterScale : public RigTest {
 protected:
  PuppetScale& scaler() { return *rig->GetComponent<PuppetScale>(); }
  // Distance between a joint's two anchors: 0 while the joint holds.
  float JointGap(int muscle) {
    ConfigurableJoint* j = puppet->muscles()[muscle].joint.get();
    return Vector3::Distance(j->anchorWorld(),
                             j->connectedBody()->transform().TransformPoint(j->connectedAnchor()));
  }
};

TEST_P(MasterScale, ScalesBodiesCollidersMassesAndAnchorsTogether) {
  puppet->setPinWeight(0.55f);
  Step(10);
  float mass = Body(0).mass();
  Vector3 inertia = Body(8).inertiaTensor();
  float shoulderSpan = Vector3::Distance(Body(9).position(), Body(13).position());
  float head = puppet->TargetPosition(12).y;
  for (int i = 1; i <= 50; ++i) {  // to twice the size over one second
    ASSERT_TRUE(scaler().setMasterScale(1 + i / 50.0f));
    Step();
  }
  EXPECT_NEAR(Body(0).mass(), mass * 8, 1e-3f);
  EXPECT_NEAR(Body(8).inertiaTensor().x, inertia.x * 32, inertia.x * 32 * 0.01f);  // m r^2: 2^5
  EXPECT_NEAR(Vector3::Distance(Body(9).position(), Body(13).position()), shoulderSpan * 2, 0.05f);
  Step(100);
  for (int i = 1; i < 16; ++i) EXPECT_LT(JointGap(i), 0.03f) << i;
  // The grown ragdoll still stands, twice as tall, on its grown feet.
  EXPECT_NEAR(Body(12).position().y, puppet->TargetPosition(12).y, 0.1f);
  EXPECT_NEAR(puppet->TargetPosition(12).y, 2 * head, 0.01f);
  EXPECT_NEAR(puppet->appliedScale(), 2, 1e-6f);
}

TEST_P(MasterScale, ShrinkingStepByStepKeepsTheRagdollTogether) {
  puppet->setPinWeight(0.55f);
  Step(10);
  for (int i = 1; i <= 50; ++i) {  // from 1 down to 0.5 over one second, as a power-up does
    ASSERT_TRUE(scaler().setMasterScale(1 - 0.5f * i / 50));
    Step();
  }
  Step(50);
  for (int i = 1; i < 16; ++i) EXPECT_LT(JointGap(i), 0.02f) << i;
  EXPECT_NEAR(Body(12).position().y, puppet->TargetPosition(12).y, 0.1f);
}

TEST_P(MasterScale, RefusesZeroAndBelow) {
  EXPECT_FALSE(scaler().setMasterScale(0));
  EXPECT_FALSE(scaler().setMasterScale(-1));
  EXPECT_EQ(scaler().masterScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Rigs, MasterScale, ::testing::Values(RigStyle::Old, RigStyle::New),
                         StyleName);

class Mapping : public RigTest {};

TEST_P(Mapping, VisibleSkeletonFollowsTheBodiesByTheMappingWeight) {
  // Knock the ragdoll down; the target pose stays where it stood.
  puppet->setPinWeight(0);
  puppet->setMappingWeight(1);
  Step(100);
  Transform* headBone = puppet->muscles()[12].target.get();
  EXPECT_LT(Vector3::Distance(headBone->position(), Body(12).position()), 0.01f);
  puppet->setMappingWeight(0);
  Step();
  EXPECT_GT(Vector3::Distance(headBone->position(), Body(12).position()),
            0.5f);  // back to the target pose
  puppet->setMappingWeight(0.5f);
  Step();
  Vector3 mid = (puppet->TargetPosition(12) + Body(12).position()) * 0.5f;
  EXPECT_LT(Vector3::Distance(headBone->position(), mid), 0.02f);
}

TEST_P(Mapping, WithoutFixingTheTargetPoseTheBonesKeepTheMappedPose) {
  puppet->setPinWeight(0);
  puppet->setFixTargetPose(false);
  Step(100);
  // The target is now wherever the fallen bodies were, so the pins would pull them nowhere.
  EXPECT_LT(Vector3::Distance(puppet->TargetPosition(12), Body(12).position()), 0.05f);
  puppet->setFixTargetPose(true);
  Step(2);
  EXPECT_GT(Vector3::Distance(puppet->TargetPosition(12), Body(12).position()), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Rigs, Mapping, ::testing::Values(RigStyle::Old, RigStyle::New), StyleName);

}  // namespace
}  // namespace rf::testing
