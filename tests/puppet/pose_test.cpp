#include <cstdio>

#include "tests/puppet/rig_fixture.h"

namespace rf::testing {
namespace {

TEST_P(RigTest, StandsInItsIdlePoseAtTheReleasePinWeight) {
  puppet->setPinWeight(0.55f);
  float hips = Body(0).position().y;
  float head = Body(12).position().y;
  Step(250);  // 5 s
  EXPECT_NEAR(Body(0).position().y, hips, 0.05f);
  EXPECT_NEAR(Body(12).position().y, head, 0.05f);
  EXPECT_LT(WorstPinError(), 0.08f);
  for (int i = 0; i < puppet->muscleCount(); ++i)
    EXPECT_LT(Body(i).velocity().magnitude(), 0.1f) << Body(i).gameObject().name;
}

TEST_P(RigTest, HangsLimpAtAlmostNoPinWeight) {
  puppet->setPinWeight(0.01f);
  Step(200);
  EXPECT_LT(HighestPart(), 0.6f);  // collapsed to the ground
}

INSTANTIATE_TEST_SUITE_P(Rigs, RigTest, ::testing::Values(RigStyle::Old, RigStyle::New), StyleName);

}  // namespace
}  // namespace rf::testing

namespace rf::testing {
namespace {

// A limp ragdoll dropped on the ground: at the default solver iterations its
// 15 joints hold together (open by under 3 cm in the landing, 5 mm at rest),
// nothing is ever thrown about, and it comes to rest.
TEST(RagdollStability, ComesToRestOnItsJointsAtTheDefaultIterations) {
  int iterations = PhysicsSettings().solverIterations;
  Engine engine;
  engine.AddSystem<PhysicsWorld>();
  GameObject& ground = engine.CreateObject("ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ASSERT_TRUE(ground.AddComponent<BoxCollider>().setSize({20, 1, 20}));
  GameObject& rig = BuildRagdoll(engine, SourceRig(RigStyle::Old));
  rig.transform().setPosition({0, 1, 0});
  rig.transform().setEulerAngles({80, 0, 0});  // falls flat on its front
  auto* puppet = rig.GetComponent<RagdollPuppet>();
  puppet->setPinWeight(0);
  float worstGap = 0, landingGap = 0, worstSpeed = 0, finalSpeed = 0;
  for (int step = 0; step < 300; ++step) {
    engine.RunFrame(0.02);
    for (int i = 0; i < 16; ++i) {
      Rigidbody& rb = *puppet->muscles()[i].rigidbody;
      if (step >= 100) worstSpeed = std::max(worstSpeed, rb.velocity().magnitude());
      if (step == 299) finalSpeed = std::max(finalSpeed, rb.velocity().magnitude());
      if (ConfigurableJoint* j = puppet->muscles()[i].joint.get()) {
        float gap = Vector3::Distance(
            j->anchorWorld(), j->connectedBody()->transform().TransformPoint(j->connectedAnchor()));
        (step >= 100 ? worstGap : landingGap) = std::max(step >= 100 ? worstGap : landingGap, gap);
      }
    }
  }
  std::printf(
      "[ stability ] %d iterations: widest joint gap %.4f m landing, %.4f m after; fastest part "
      "after "
      "landing %.3f m/s, at the end %.3f m/s\n",
      iterations, landingGap, worstGap, worstSpeed, finalSpeed);
  EXPECT_LT(landingGap, 0.03f);
  EXPECT_LT(worstGap, 0.005f);
  EXPECT_LT(worstSpeed, 2.0f);
  EXPECT_LT(finalSpeed, 0.1f);
}

}  // namespace
}  // namespace rf::testing
