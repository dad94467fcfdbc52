#include "tests/puppet/rig_fixture.h"

namespace rf::testing {
namespace {

class Disconnect : public RigTest {
 protected:
  void Settle() {
    puppet->setPinWeight(0.55f);
    Step(25);
  }
  bool AllActive() {
    for (int i = 0; i < 16; ++i)
      if (!Body(i).gameObject().activeInHierarchy() || !Body(i).isActiveAndEnabled()) return false;
    return true;
  }
  // How far a part's joint anchor has drifted from where its parent holds it.
  float Gap(int muscle) {
    ConfigurableJoint* j = puppet->muscles()[muscle].joint.get();
    Rigidbody* parent = j->connectedBody().get();
    return Vector3::Distance(j->anchorWorld(),
                             parent->transform().TransformPoint(j->connectedAnchor()));
  }
};

TEST_P(Disconnect, SeverTakesTheMuscleAndEverythingBelowIt) {
  Settle();
  puppet->DisconnectMuscleRecursive(13, MuscleDisconnectMode::Sever);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(puppet->IsConnected(i), i < 13) << i;
  Step(100);
  EXPECT_TRUE(AllActive());   // nothing is deactivated
  EXPECT_GT(Gap(13), 0.2f);   // the arm came off the chest
  EXPECT_LT(Gap(14), 0.02f);  // but is still one arm
  EXPECT_LT(Gap(15), 0.02f);
  EXPECT_LT(Body(13).position().y, 0.5f);              // and fell, no longer pinned
  EXPECT_GT(Body(12).position().y, Height() * 0.75f);  // the rest still stands
}

TEST_P(Disconnect, ArmTableOfTheGameLeavesThreePieces) {
  // The break of muscle 9: 9 sever, then 10 explode, then 11 sever.
  Settle();
  puppet->DisconnectMuscleRecursive(9, MuscleDisconnectMode::Sever);
  puppet->DisconnectMuscleRecursive(10, MuscleDisconnectMode::Explode);
  puppet->DisconnectMuscleRecursive(11, MuscleDisconnectMode::Sever);
  Step(60);
  EXPECT_GT(Gap(9), 0.1f);
  EXPECT_GT(Gap(10), 0.1f);
  EXPECT_GT(Gap(11), 0.1f);
  EXPECT_TRUE(AllActive());
}

TEST_P(Disconnect, ExplodeThrowsThePartsOffFromWhereTheyHung) {
  Settle();
  Vector3 neck = puppet->muscles()[12].joint->anchorWorld();
  puppet->DisconnectMuscleRecursive(12, MuscleDisconnectMode::Explode);
  Step();
  Vector3 v = Body(12).velocity();
  EXPECT_GT(v.magnitude(), puppet->explodeSpeed() * 0.7f);
  EXPECT_GT(Vector3::Dot(v, Body(12).worldCenterOfMass() - neck), 0);  // away from the neck
  EXPECT_GT(v.y, 0);
  EXPECT_FALSE(puppet->IsConnected(12));
  EXPECT_TRUE(puppet->IsConnected(13));
  EXPECT_LT(Body(13).velocity().magnitude(), 0.5f);  // the rest is not thrown
}

TEST_P(Disconnect, DisconnectingTheHipsLetsTheWholeRagdollGo) {
  Settle();
  puppet->DisconnectMuscleRecursive(0, MuscleDisconnectMode::Sever);
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(puppet->IsConnected(i));
  Step(150);
  EXPECT_LT(HighestPart(), 0.5f * Height());  // in a heap on the ground
  EXPECT_TRUE(AllActive());
}

TEST_P(Disconnect, BadIndexIsLoggedAndChangesNothing) {
  Settle();
  std::string err;  // the log lines, one a line
  engine.logListeners.push_back([&](LogLevel, const std::string& m) { err += m + "\n"; });
  puppet->DisconnectMuscleRecursive(16, MuscleDisconnectMode::Sever);
  puppet->DisconnectMuscleRecursive(-1, MuscleDisconnectMode::Explode);
  EXPECT_NE(err.find("no muscle 16 to disconnect (it has 16)"), std::string::npos) << err;
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(puppet->IsConnected(i));
}

TEST_P(Disconnect, ABrokenMuscleJointSeversItsSubtree) {
  Settle();
  ConfigurableJoint* elbow = puppet->muscles()[10].joint.get();
  ASSERT_TRUE(elbow->setBreakForce(1));  // the forearm's weight alone breaks it
  Step(3);
  EXPECT_EQ(Body(10).GetComponent<ConfigurableJoint>(), nullptr);
  EXPECT_FALSE(puppet->IsConnected(10));
  EXPECT_FALSE(puppet->IsConnected(11));
  EXPECT_TRUE(puppet->IsConnected(9));
}

INSTANTIATE_TEST_SUITE_P(Rigs, Disconnect, ::testing::Values(RigStyle::Old, RigStyle::New),
                         StyleName);

}  // namespace
}  // namespace rf::testing
