/*
 * Checks the fixed, configurable and spring joints by their effect on moving bodies. Each test
 * places boxes or balls, adds and configures a joint, advances the world with Step and then
 * compares positions, velocities or reported loads with values worked out by hand. Bodies hang
 * from the world when no connected body is set. Tolerances leave room for the give of an iterative
 * solver.
 */
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace rf::testing {
namespace {

struct BreakCase {
  float breakForceInWeights;  // multiples of the hanging body's weight
  bool breaks;
};

class FixedJointBreak : public PhysicsTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(FixedJointBreak, BreaksOnlyAboveItsThreshold) {
  // A 5 kg box hangs from the world by a fixed joint at its top face.
  GameObject& box = Box("box", {0, 5, 0}, {1, 1, 1}, 5);
  auto& joint = box.AddComponent<FixedJoint>();
  ASSERT_TRUE(joint.setAnchor({0, 0.5f, 0}));
  ASSERT_TRUE(joint.setBreakForce(GetParam().breakForceInWeights * 5 * 9.81f));
  auto& log = box.AddComponent<ContactLog>();
  // 60 steps are 1.2 s, in which a freed box falls about 7 m, from y = 5 to below 0.
  Step(60);
  EXPECT_EQ(log.Count("break"), GetParam().breaks ? 1 : 0);
  // Once broken, the joint is destroyed and the reference to it dangles. This branch therefore
  // looks the component up again, and joint itself is read just in the other one.
  if (GetParam().breaks) {
    EXPECT_EQ(box.GetComponent<FixedJoint>(), nullptr);  // removed after the message
    EXPECT_LT(box.transform().position().y, 0);
    EXPECT_GT(log.entries[0].force, GetParam().breakForceInWeights * 5 * 9.81f);
  } else {
    EXPECT_NEAR(box.transform().position().y, 5, 0.01f);
    EXPECT_NEAR(joint.currentForce().y, 5 * 9.81f, 0.5f);  // it carries the weight
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FixedJointBreak,
                         ::testing::Values(BreakCase{0.9f, true}, BreakCase{1.1f, false},
                                           BreakCase{3, false}));

TEST_F(PhysicsTest, FixedJointBreaksOnTorqueAtTheAnchor) {
  // A 2 m bar held at one end: its weight makes 2 x 9.81 x 1 = 19.6 N m about the anchor.
  GameObject& bar = Box("bar", {1, 5, 0}, {2, 0.2f, 0.2f}, 2);
  auto& joint = bar.AddComponent<FixedJoint>();
  ASSERT_TRUE(joint.setAnchor({-1, 0, 0}));
  ASSERT_TRUE(joint.setBreakTorque(15));
  auto& log = bar.AddComponent<ContactLog>();
  Step(10);
  EXPECT_EQ(log.Count("break"), 1);

  // Set 3 m aside in z so that the first bar, now falling, cannot touch it. Its limit of 25 lies
  // above the 19.6 N m load, where the first bar's 15 lay below.
  GameObject& strong = Box("strong", {1, 5, 3}, {2, 0.2f, 0.2f}, 2);
  auto& held = strong.AddComponent<FixedJoint>();
  ASSERT_TRUE(held.setAnchor({-1, 0, 0}));
  ASSERT_TRUE(held.setBreakTorque(25));
  Step(30);
  EXPECT_NEAR(held.currentTorque().magnitude(), 2 * 9.81f, 1.0f);
  EXPECT_NE(strong.GetComponent<FixedJoint>(), nullptr);
}

TEST_F(PhysicsTest, FixedJointBetweenBodiesMovesThemAsOne) {
  GameObject& a = Box("a", {0, 5, 0});
  GameObject& b = Box("b", {1, 5, 0});
  auto& j = b.AddComponent<FixedJoint>();
  j.setConnectedBody(a.GetComponent<Rigidbody>());
  a.GetComponent<Rigidbody>()->AddForce({-4, 0, 0}, ForceMode::VelocityChange);  // pulls b along
  Step(20);
  Vector3 d = b.transform().position() - a.transform().position();
  EXPECT_NEAR(d.x, 1, 1e-2f);
  EXPECT_NEAR(d.y, 0, 1e-2f);
  // Both boxes have the same default mass, so -4 on one becomes (-4 + 0) / 2 = -2 on each.
  EXPECT_NEAR(b.GetComponent<Rigidbody>()->velocity().x, -2, 0.05f);  // momentum shared
}

TEST_F(PhysicsTest, JointsCanBeAddedAndRemovedAtRunTime) {
  GameObject& box = Box("box", {0, 5, 0});
  Step(5);
  float fallen = box.transform().position().y;
  auto& joint = box.AddComponent<FixedJoint>();
  // The box is already falling at about 1 m/s when the joint is added, so the joint has to stop it
  // as well as carry it.
  Step(20);
  EXPECT_NEAR(box.transform().position().y, fallen, 0.02f);
  engine.DestroyImmediate(&joint);
  Step(20);
  // 20 steps of free fall cover about 0.8 m, well past the 0.5 asked for.
  EXPECT_LT(box.transform().position().y, fallen - 0.5f);
}

TEST_F(PhysicsTest, ConfigurableJointLocksLimitsAndFreesEachAxis) {
  // A pendulum on a configurable joint at its top: linear axes locked, swing about x limited to 30
  // degrees.
  GameObject& bob = Box("bob", {0, 4, 0}, {0.2f, 2, 0.2f}, 1);
  auto& j = bob.AddComponent<ConfigurableJoint>();
  ASSERT_TRUE(j.setAnchor({0, 1, 0}));
  j.SetLinearMotion(ConfigurableJointMotion::Locked);
  j.setAngularXMotion(ConfigurableJointMotion::Limited);
  ASSERT_TRUE(j.setLowAngularXLimit({-30, 0}));
  ASSERT_TRUE(j.setHighAngularXLimit({30, 0}));
  j.setAngularYMotion(ConfigurableJointMotion::Locked);
  j.setAngularZMotion(ConfigurableJointMotion::Locked);
  auto* rb = bob.GetComponent<Rigidbody>();
  // The kick acts 2 m below the anchor. Unchecked, it would swing the bob to about 67 degrees, so
  // it is the limit that stops it near 30.
  rb->AddForceAtPosition({0, 0, 2}, {0, 3, 0}, ForceMode::Impulse);  // kick the bottom forward
  float maxAngle = 0;
  for (int i = 0; i < 100; ++i) {
    Step();
    Vector3 down = bob.transform().rotation() * Vector3::down();
    // -down.y is the cosine of the tilt. Rounding can carry it just past 1, where acos would give
    // NaN, hence the clamp.
    maxAngle = std::max(maxAngle, std::acos(std::clamp(-down.y, -1.0f, 1.0f)) * Mathf::Rad2Deg);
    EXPECT_NEAR(j.anchorWorld().y, 5, 0.02f);
    EXPECT_NEAR(bob.transform().position().x, 0, 0.02f);  // never swings sideways
  }
  // The lower bound shows that the swing reached the limit, and the upper one allows about 3
  // degrees of overshoot.
  EXPECT_GT(maxAngle, 25);
  EXPECT_LT(maxAngle, 33);

  // Freeing linear motion lets the body fall away.
  j.SetLinearMotion(ConfigurableJointMotion::Free);
  Step(30);
  EXPECT_LT(j.anchorWorld().y, 4);
}

TEST_F(PhysicsTest, AngularXLimitsFollowTheSenseOfAngleAxis) {
  // A hinge about x allowed 0..45 degrees: a turn one way stops near 45, the other way at 0.
  for (float spin : {2.0f, -2.0f}) {
    // 4 * spin puts the two doors at z = 8 and z = -8, clear of each other.
    GameObject& door = Box("door", {0, 3, 4 * spin}, {0.2f, 2, 0.2f}, 1);
    door.GetComponent<Rigidbody>()->setUseGravity(false);
    auto& j = door.AddComponent<ConfigurableJoint>();
    j.SetLinearMotion(ConfigurableJointMotion::Locked);
    j.setAngularXMotion(ConfigurableJointMotion::Limited);
    ASSERT_TRUE(j.setLowAngularXLimit({0, 0}));
    ASSERT_TRUE(j.setHighAngularXLimit({45, 0}));
    j.setAngularYMotion(ConfigurableJointMotion::Locked);
    j.setAngularZMotion(ConfigurableJointMotion::Locked);
    door.GetComponent<Rigidbody>()->setAngularVelocity({spin, 0, 0});
    Step(100);
    // At 2 rad/s an undamped door would turn 4 rad, about 229 degrees, in these 100 steps. If the
    // limits had the opposite sense, the positive spin would stop at 0, 45 degrees from the
    // expected pose.
    Quaternion expected = Quaternion::AngleAxis(spin > 0 ? 45.0f : 0.0f, Vector3::right());
    EXPECT_LT(Quaternion::Angle(door.transform().rotation(), expected), 3.0f) << "spin " << spin;
  }
}

TEST_F(PhysicsTest, ConfigurableJointDriveTurnsTowardTheTargetRotation) {
  GameObject& wheel = Box("wheel", {0, 3, 0}, {1, 0.2f, 1}, 1);
  wheel.GetComponent<Rigidbody>()->setUseGravity(false);
  auto& j = wheel.AddComponent<ConfigurableJoint>();
  j.SetLinearMotion(ConfigurableJointMotion::Locked);
  j.setAngularXMotion(ConfigurableJointMotion::Locked);
  j.setAngularZMotion(ConfigurableJointMotion::Locked);
  j.setRotationDriveMode(RotationDriveMode::Slerp);
  j.setSlerpDrive({200, 20});
  j.setTargetRotation(Quaternion::AngleAxis(40, Vector3::up()));
  // 3 s give the drive time to settle. Without gravity nothing else turns the wheel, so the final
  // angle comes from the drive.
  Step(150);
  EXPECT_NEAR(wheel.transform().eulerAngles().y, 40, 1.0f);
}

TEST_F(PhysicsTest, SpringJointPullsTowardItsConnectedAnchor) {
  GameObject& ball = Ball("ball", {0, 5, 0}, 0.2f, 1);
  auto* rb = ball.GetComponent<Rigidbody>();
  rb->setUseGravity(false);
  auto& spring = ball.AddComponent<SpringJoint>();
  spring.setAutoConfigureConnectedAnchor(false);
  ASSERT_TRUE(spring.setConnectedAnchor({2, 5, 0}));  // world point: no connected body
  ASSERT_TRUE(spring.setSpring(50));
  // With no damping the first step shows the spring's force alone: 100 N on 1 kg for 0.02 s gives
  // 2 m/s.
  ASSERT_TRUE(spring.setDamper(0));
  Step();
  // 50 N/m x 2 m on 1 kg over one step.
  EXPECT_NEAR(rb->velocity().x, 100 * kStep, 1e-3f);
  // Undamped, the ball would swing about the anchor without settling. A damper of 10 lets it come
  // to rest there within the 6 s that follow.
  ASSERT_TRUE(spring.setDamper(10));
  Step(300);
  EXPECT_NEAR(ball.transform().position().x, 2, 0.02f);
}

TEST_F(PhysicsTest, SpringJointIsSlackWithinItsDistanceRange) {
  GameObject& a = Ball("a", {0, 5, 0}, 0.2f, 1);
  GameObject& b = Ball("b", {1, 5, 0}, 0.2f, 1);
  a.GetComponent<Rigidbody>()->setUseGravity(false);
  b.GetComponent<Rigidbody>()->setUseGravity(false);
  auto& spring = b.AddComponent<SpringJoint>();
  spring.setConnectedBody(a.GetComponent<Rigidbody>());
  // The balls start 1 m apart and drift to 1.2 m, still under 1.5, so the spring must not pull.
  // Both velocities are checked, because a pull would act on the two balls alike.
  ASSERT_TRUE(spring.setMaxDistance(1.5f));
  Step();
  b.GetComponent<Rigidbody>()->setVelocity({0.5f, 0, 0});
  Step(20);  // 0.2 m further: inside the slack
  EXPECT_NEAR(b.GetComponent<Rigidbody>()->velocity().x, 0.5f, 1e-4f);
  EXPECT_NEAR(a.GetComponent<Rigidbody>()->velocity().x, 0, 1e-4f);
}

}  // namespace
}  // namespace rf::testing
