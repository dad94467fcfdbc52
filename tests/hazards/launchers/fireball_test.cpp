/*
 * Checks a launcher that, when a collider tagged "ragdoll" enters its trigger, shows two blast
 * effects, throws a ball from a launch point and takes it back half a second later. The fixture
 * builds the launcher in a physics world and runs one frame, after which the ball to be thrown is
 * in tank->balls. The tests then call OnTriggerEnter themselves and count frames of 0.02 s, to
 * look at the ball just before and just after its reset.
 */
#include "game/hazards/launchers/shooting_fire_ball.h"
#include "tests/hazards/launchers/launcher_fixture.h"

using namespace rf;
using rf::testing::LauncherWorld;

namespace {

class FireballTank : public LauncherWorld {
 protected:
  shootingFireBall* tank = nullptr;
  Transform* launch = nullptr;
  GameObject* tankBlast = nullptr;
  GameObject* ragdollBlast = nullptr;
  Collider* volume = nullptr;

  // The launch point is turned 90 degrees about y: its forward is world +x.
  void SetUp() override {
    LauncherWorld::SetUp();
    auto& root = e.CreateObject("Tank");
    volume = &root.AddComponent<BoxCollider>();
    volume->setIsTrigger(true);
    tank = &root.AddComponent<shootingFireBall>();
    auto& point = e.CreateObject("LaunchPoint", &root.transform());
    point.transform().setLocalPosition({1, 1, 0});
    point.transform().setLocalRotation(Quaternion::Euler(0, 90, 0));
    launch = &point.transform();
    auto& ball = e.CreateObject("Ball");
    ball.SetActive(false);
    ball.AddComponent<SphereCollider>();
    auto& body = ball.AddComponent<Rigidbody>();
    ASSERT_TRUE(body.setMass(4));
    body.setUseGravity(false);
    tankBlast = &e.CreateObject("TankBlast");
    ragdollBlast = &e.CreateObject("RagdollBlast");
    tankBlast->SetActive(false);
    ragdollBlast->SetActive(false);
    tank->ball = &ball;
    tank->ballStartPos = launch;
    tank->forceDirec = {0, 0, 40};  // along the launch point's forward
    tank->TankExplosionParticles = tankBlast;
    tank->ragdollExplosionParticles = ragdollBlast;
    // The tank's fields have to be set before this frame, since the ball in tank->balls is made
    // from them while it runs.
    Frames(1);
  }
  GameObject& Ball() { return *tank->balls.at(0); }
  // The part stands 10 m away and the tests pass its collider to OnTriggerEnter by hand, so no
  // overlap has to be simulated.
  Collider& Entering(const std::string& tag) {
    return *Box("Part", {10, 0, 0}, {0.2f, 0.2f, 0.2f}, tag).GetComponent<BoxCollider>();
  }
};

TEST_F(FireballTank, MakesOneInactiveBallAtTheLaunchPointBeforeTheFirstFrame) {
  ASSERT_EQ(tank->balls.size(), 1u);
  EXPECT_FALSE(Ball().activeSelf());
  EXPECT_EQ(Ball().transform().parent(), launch);
  EXPECT_LT(Vector3::Distance(Ball().transform().position(), launch->position()), 1e-5f);
}

TEST_F(FireballTank, ARagdollPartLaunchesTheBallAndTheBallComesBackHalfASecondLater) {
  tank->OnTriggerEnter(Entering("ragdoll"));
  EXPECT_EQ(Logged("Shoot"), 1);
  EXPECT_TRUE(Ball().activeSelf());
  EXPECT_TRUE(tankBlast->activeSelf());
  EXPECT_TRUE(ragdollBlast->activeSelf());
  EXPECT_NEAR(tank->localForce.x, 40, 1e-4f) << "the launch point's forward is world +x";
  EXPECT_NEAR(tank->localForce.z, 0, 1e-4f);
  Frames(2);
  EXPECT_NEAR(Ball().GetComponent<Rigidbody>()->velocity().x, 10, 0.01f) << "40 N s on 4 kg";
  EXPECT_GT(Ball().transform().position().x, launch->position().x);
  Frames(21);  // 0.46 s after the launch
  EXPECT_TRUE(Ball().activeSelf());
  // Now 27 frames, 0.54 s: the reset is due at 0.5 s, so the two checks sit two frames either side
  // of it.
  Frames(4);
  EXPECT_FALSE(Ball().activeSelf());
  EXPECT_LT(Vector3::Distance(Ball().transform().position(), launch->position()), 1e-5f);
}

TEST_F(FireballTank, TwoPartsInQuickSuccessionGiveTheBallTwoImpulsesAndTwoResets) {
  tank->OnTriggerEnter(Entering("ragdoll"));
  Frames(5);
  tank->OnTriggerEnter(Entering("ragdoll"));
  EXPECT_EQ(Logged("Shoot"), 2);
  Frames(2);
  // A launch adds 40 / 4 = 10 m/s, so two give about 20; a launch that cleared the old speed first
  // would leave 10.
  EXPECT_GT(Ball().GetComponent<Rigidbody>()->velocity().x, 19) << "both impulses";
  Frames(19);  // 0.52 s after the first: reset, though the second launch is under way
  EXPECT_FALSE(Ball().activeSelf());
  // That is 31 frames after the first launch and 26 after the second, so both resets are due by
  // now.
  Frames(5);  // 0.5 s after the second: reset again
  EXPECT_FALSE(Ball().activeSelf());
  EXPECT_LT(Vector3::Distance(Ball().transform().position(), launch->position()), 1e-5f);
}

TEST_F(FireballTank, AnythingElseEnteringLaunchesNothing) {
  tank->OnTriggerEnter(Entering("breaker"));
  Frames(2);
  EXPECT_EQ(Logged("Shoot"), 0);
  EXPECT_FALSE(Ball().activeSelf());
  EXPECT_FALSE(tankBlast->activeSelf());
}

TEST_F(FireballTank, WithoutItsEffectsItStillLaunches) {
  tank->TankExplosionParticles.reset();
  tank->ragdollExplosionParticles.reset();
  tank->OnTriggerEnter(Entering("ragdoll"));
  EXPECT_TRUE(Ball().activeSelf());
  std::vector<ContentProblem> problems;
  tank->CheckContent(problems);
  // Two fields were emptied and the others were set in SetUp, hence two problems; the assert also
  // guards the index below.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].field, "TankExplosionParticles");
}

}  // namespace
