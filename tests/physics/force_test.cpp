#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace rf::testing {
namespace {

struct ForceCase {
  ForceMode mode;
  float mass;
  Vector3 expectedVelocity;  // after one 0.02 s step from rest, no gravity
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, VelocityChangeAfterOneStep) {
  const ForceCase& c = GetParam();
  GameObject& go = Ball("ball", {0, 10, 0}, 0.5f, c.mass);
  auto* rb = go.GetComponent<Rigidbody>();
  rb->setUseGravity(false);
  rb->AddForce({10, 0, -4}, c.mode);
  Step();
  Vector3 v = rb->velocity();
  EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f);
  EXPECT_NEAR(v.y, 0, 1e-6f);
  EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-4f);
  // Forces act once: the next step keeps the velocity.
  Step();
  EXPECT_NEAR(rb->velocity().x, c.expectedVelocity.x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForceModes,
    ::testing::Values(ForceCase{ForceMode::Force, 2, {0.1f, 0, -0.04f}},  // F / m * dt
                      ForceCase{ForceMode::Force, 0.5f, {0.4f, 0, -0.16f}},
                      ForceCase{ForceMode::Impulse, 2, {5, 0, -2}},  // F / m
                      ForceCase{ForceMode::Impulse, 0.5f, {20, 0, -8}},
                      ForceCase{ForceMode::VelocityChange, 2, {10, 0, -4}},  // whatever the mass
                      ForceCase{ForceMode::VelocityChange, 0.5f, {10, 0, -4}},
                      ForceCase{ForceMode::Acceleration, 2, {0.2f, 0, -0.08f}},  // a * dt
                      ForceCase{ForceMode::Acceleration, 0.5f, {0.2f, 0, -0.08f}}));

TEST_F(PhysicsTest, ForcesAddUpWithinAStepAndGravityActsOnTop) {
  auto* rb = Ball("ball", {0, 10, 0}, 0.5f, 4).GetComponent<Rigidbody>();
  rb->AddForce({4, 0, 0}, ForceMode::Impulse);
  rb->AddForce({0, 0, 2}, ForceMode::VelocityChange);
  rb->AddRelativeForce({200, 0, 0});
  Step();
  Vector3 v = rb->velocity();
  EXPECT_NEAR(v.x, 1 + 200 / 4.0f * kStep, 1e-4f);
  EXPECT_NEAR(v.y, -9.81f * kStep, 1e-4f);
  EXPECT_NEAR(v.z, 2, 1e-4f);
}

TEST_F(PhysicsTest, TorqueModesMatchTheInertia) {
  GameObject& go = Box("box", {0, 10, 0}, {1, 1, 1}, 6);
  auto* rb = go.GetComponent<Rigidbody>();
  rb->setUseGravity(false);
  rb->setAngularDrag(0);
  Step();
  float inertia = rb->inertiaTensor().y;  // a 1 m cube of 6 kg: 6 / 6 = 1 kg m^2
  EXPECT_NEAR(inertia, 1.0f, 1e-3f);
  rb->AddTorque({0, 3, 0}, ForceMode::Impulse);
  rb->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(rb->angularVelocity().y, 3 / inertia + 1, 1e-3f);
}

TEST_F(PhysicsTest, ForceAtAnOffsetPointAlsoTurnsTheBody) {
  auto* rb = Box("box", {0, 10, 0}, {1, 1, 1}, 6).GetComponent<Rigidbody>();
  rb->setUseGravity(false);
  Step();
  rb->AddForceAtPosition({0, 0, 6}, {1, 10, 0},
                         ForceMode::Impulse);  // 1 m to the right of the centre
  Step();
  EXPECT_NEAR(rb->velocity().z, 1, 1e-4f);
  // r x F = (1, 0, 0) x (0, 0, 6) = (0, -6, 0) over an inertia of 1.
  EXPECT_NEAR(rb->angularVelocity().y, -6, 1e-2f);
}

struct ExplosionCase {
  float distance;  // from the centre to the ball's surface, metres
  float radius;
  float upwards;
  float expectedSpeed;  // m/s after one step (force 1000 N, mass 2 kg: 10 m/s at full strength)
};

class Explosion : public PhysicsTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(Explosion, FallsOffLinearlyFromTheNearestPoint) {
  const ExplosionCase& c = GetParam();
  // The ball's surface nearest the centre is c.distance away along +x.
  auto* rb = Ball("ball", {c.distance + 0.5f, 5, 0}, 0.5f, 2).GetComponent<Rigidbody>();
  rb->setUseGravity(false);
  Step();
  rb->AddExplosionForce(1000, {0, 5, 0}, c.radius, c.upwards);
  Step();
  EXPECT_NEAR(rb->velocity().magnitude(), c.expectedSpeed, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Explosion,
    ::testing::Values(ExplosionCase{1, 10, 0, 9},
                      ExplosionCase{2.5f, 10, 0, 7.5f},  // a quarter of the way
                      ExplosionCase{5, 10, 0, 5},
                      ExplosionCase{10, 10, 0, 0},   // at the radius: nothing
                      ExplosionCase{12, 10, 0, 0},   // beyond it
                      ExplosionCase{40, 0, 0, 10},   // radius 0: full force at any distance
                      ExplosionCase{5, 10, 3, 5}));  // upwards: direction only

TEST_F(PhysicsTest, UpwardsModifierTiltsThePushUp) {
  auto* rb = Ball("ball", {3.5f, 5, 0}, 0.5f, 2).GetComponent<Rigidbody>();
  rb->setUseGravity(false);
  Step();
  rb->AddExplosionForce(1000, {0, 5, 0}, 0, 3);  // apparent centre at (0, 2, 0)
  Step();
  Vector3 dir = rb->velocity().normalized();
  EXPECT_NEAR(dir.x, 3 / std::sqrt(18.0f), 1e-3f);
  EXPECT_NEAR(dir.y, 3 / std::sqrt(18.0f), 1e-3f);
}

TEST_F(PhysicsTest, ExplosionInsideABodyPushesFromItsCentreOfMass) {
  auto* rb = Box("box", {0, 5, 0}, {2, 2, 2}, 2).GetComponent<Rigidbody>();
  rb->setUseGravity(false);
  Step();
  rb->AddExplosionForce(1000, {-0.5f, 5, 0}, 10);  // inside, 0.5 m left of the centre
  Step();
  EXPECT_GT(rb->velocity().x, 0);
  EXPECT_NEAR(rb->velocity().magnitude(), 10 * (1 - 0.05f), 1e-3f);
  EXPECT_NEAR(rb->angularVelocity().magnitude(), 0, 1e-4f);  // pushed through the centre of mass
}

TEST_F(PhysicsTest, ConstantForcePushesEveryStepInWorldAndLocalAxes) {
  GameObject& go = Ball("ball", {0, 5, 0}, 0.5f, 2);
  go.transform().setEulerAngles({0, 90, 0});  // local +z is world +x
  auto* rb = go.GetComponent<Rigidbody>();
  rb->setUseGravity(false);
  rb->setAngularDrag(0);
  rb->setConstraints(RigidbodyConstraints::FreezeRotation);
  auto& push = go.AddComponent<ConstantForce>();
  ASSERT_TRUE(push.setForce({0, 4, 0}));
  ASSERT_TRUE(push.setRelativeForce({0, 0, 2}));
  Step(10);
  EXPECT_NEAR(rb->velocity().y, 4 / 2.0f * kStep * 10, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 2 / 2.0f * kStep * 10, 1e-3f);
  push.setEnabled(false);
  Step(5);
  EXPECT_NEAR(rb->velocity().y, 4 / 2.0f * kStep * 10, 1e-3f);
}

TEST_F(PhysicsTest, DragFollowsTheDesignedOnEnginesLaw) {
  auto* rb = Ball("ball", {0, 5, 0}).GetComponent<Rigidbody>();
  rb->setUseGravity(false);
  ASSERT_TRUE(rb->setDrag(5));
  rb->setVelocity({10, 0, 0});
  Step();
  EXPECT_NEAR(rb->velocity().x, 10 / (1 + kStep * 5), 1e-3f);
}

}  // namespace
}  // namespace rf::testing
