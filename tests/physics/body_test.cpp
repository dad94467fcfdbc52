/*
 * Pins down how a Rigidbody and its transform drive each other: which side leads for kinematic and
 * dynamic bodies, what counts as a teleport, how child colliders set the centre of mass, and which
 * forces are dropped. Each test builds its bodies, changes a body or a transform by hand, runs
 * fixed steps of 0.02 s and compares the outcome with values worked out on paper. Several of those
 * values rely on the solver updating velocity first and then moving the body by the new velocity.
 */
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace rf::testing {
namespace {

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesOthers) {
  Ground();
  GameObject& pusher = Box("pusher", {-3, 0.5f, 0});
  auto* rb = pusher.GetComponent<Rigidbody>();
  rb->setIsKinematic(true);
  GameObject& crate = Box("crate", {0, 0.5f, 0});
  for (int i = 0; i < 60; ++i) {
    // Sixty moves of 0.05 m take the pusher from x -3 to 0. Its front face then stands at 0.5, so
    // a crate 1 m wide that was pushed along has its centre near 1; the bound of 0.9 leaves some
    // slack.
    pusher.transform().Translate({0.05f, 0, 0});  // 2.5 m/s
    Step();
  }
  EXPECT_NEAR(pusher.transform().position().x, 0, 1e-4f);
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-4f);  // gravity does not move it
  EXPECT_GT(crate.transform().position().x, 0.9f);            // pushed ahead of it
}

TEST_F(PhysicsTest, TurningDynamicHandsTheBodyToTheSolverAtRest) {
  GameObject& go = Box("lift", {0, 5, 0});
  auto* rb = go.GetComponent<Rigidbody>();
  rb->setIsKinematic(true);
  for (int i = 0; i < 10; ++i) {
    go.transform().Translate({0, 0.2f, 0});  // rising at 10 m/s
    Step();
  }
  rb->setIsKinematic(false);
  Step();
  // At rest when handed over: one step of gravity, not the 10 m/s it was moving at.
  EXPECT_NEAR(rb->velocity().y, -9.81f * kStep, 1e-3f);
  // Back to kinematic in the middle of a fall: the body must stop at once, stay at this height and
  // report a velocity of exactly zero.
  rb->setIsKinematic(true);
  float y = go.transform().position().y;
  Step(10);
  EXPECT_NEAR(go.transform().position().y, y, 1e-5f);
  EXPECT_EQ(rb->velocity().magnitude(), 0);
}

TEST_F(PhysicsTest, SettingTheTransformOfADynamicBodyTeleportsIt) {
  GameObject& go = Ball("ball", {0, 5, 0});
  auto* rb = go.GetComponent<Rigidbody>();
  Step(10);
  // Read before the teleport, which must keep the speed. After 10 steps it is about -1.96 m/s; one
  // more step makes it -2.16, so the ball ends about 0.043 m below y 20.
  Vector3 v = rb->velocity();
  go.transform().setPosition({10, 20, 0});
  Step();
  EXPECT_NEAR(go.transform().position().x, 10, 1e-4f);
  EXPECT_NEAR(go.transform().position().y, 20 + (v.y - 9.81f * kStep) * kStep, 1e-3f);
  rb->setPosition({0, 3, 0});
  // Unlike a change to the transform, this one is checked without a step in between.
  EXPECT_NEAR(rb->position().y, 3, 1e-5f);
}

// Falling bodies one under the other, under a plain object (a rig): moving any
// of the transforms by hand still teleports, and what is moved takes along what
// is under it.
TEST_F(PhysicsTest, MovingTheTransformOfANestedFallingBodyTeleportsIt) {
  GameObject& rig = engine.CreateObject("rig");
  GameObject& parent = Box("parent", {0, 5, 0}, Vector3::one(), 1, &rig.transform());
  GameObject& child = Box("child", {2, 5, 0}, Vector3::one(), 1, &parent.transform());
  // Reads the Rigidbody's position and not the transform's, so the checks show that the move
  // reached the physics side.
  auto x = [](GameObject& go) { return go.GetComponent<Rigidbody>()->position().x; };
  Step(5);
  // The body has been falling, so its current local position is the base for the move; only z
  // changes.
  Vector3 local = child.transform().localPosition();
  child.transform().setLocalPosition(local + Vector3{0, 0, 3});
  Step();
  EXPECT_NEAR(child.GetComponent<Rigidbody>()->position().z, 3, 1e-3f);
  float childX = x(child);
  // Only the parent is moved, so the child goes from about x 2 to 12.
  parent.transform().setPosition(parent.transform().position() + Vector3{10, 0, 0});
  Step();
  EXPECT_NEAR(x(parent), 10, 1e-3f);
  EXPECT_NEAR(x(child), childX + 10, 1e-3f);
  // The rig has no body of its own. Moving it from x 0 to -20 takes the parent from 10 to -10 and
  // the child from about 12 to -8.
  rig.transform().setPosition({-20, 0, 0});
  Step();
  EXPECT_NEAR(x(parent), -10, 1e-3f);
  EXPECT_NEAR(x(child), childX - 10, 1e-3f);
}

TEST_F(PhysicsTest, ChildCollidersPoseAndScaleShapeTheCompound) {
  Ground();
  // A body with its only collider on a scaled child 1 m to the side: the centre of
  // mass follows the collider, and the body rests on the child's scaled box.
  GameObject& body = engine.CreateObject("body");
  body.transform().setPosition({0, 3, 0});
  auto& rb = body.AddComponent<Rigidbody>();
  GameObject& child = engine.CreateObject("child", &body.transform());
  child.transform().setLocalPosition({1, 0, 0});
  // The unit box becomes 2 m wide and 0.5 m high, spanning x 0 to 2. A centre of mass left at the
  // body's origin would lie right above the box's edge, and the body could tip; over the collider
  // it lands level and keeps x at 0.
  child.transform().setLocalScale({2, 0.5f, 2});
  child.AddComponent<BoxCollider>();
  Step();
  EXPECT_NEAR(rb.worldCenterOfMass().x, 1, 1e-4f);
  EXPECT_NEAR(rb.centerOfMass().x, 1, 1e-4f);
  Step(150);
  EXPECT_NEAR(child.transform().position().y, 0.25f, 0.02f);  // half of 0.5 m above the ground
  EXPECT_NEAR(body.transform().position().x, 0, 0.02f);
}

TEST_F(PhysicsTest, CentreOfMassCanBeSetAndReset) {
  GameObject& go = Box("box", {0, 5, 0}, {2, 1, 1});
  auto* rb = go.GetComponent<Rigidbody>();
  rb->setCenterOfMass({0, -1, 0});
  // Centres of mass are set in the body's own space: 5 - 1 = 4, with no step needed.
  EXPECT_NEAR(rb->worldCenterOfMass().y, 4, 1e-4f);
  rb->ResetCenterOfMass();
  EXPECT_NEAR(rb->worldCenterOfMass().y, 5, 1e-4f);
}

TEST_F(PhysicsTest, MassChangesAtRunTimeChangeTheResponse) {
  auto* rb = Ball("ball", {0, 5, 0}).GetComponent<Rigidbody>();
  rb->setUseGravity(false);
  // Puts the ball through one step with its first mass, so setMass has to change a body already in
  // use.
  Step();
  ASSERT_TRUE(rb->setMass(4));
  rb->AddForce({8, 0, 0}, ForceMode::Impulse);
  Step();
  // An impulse of 8 on 4 kg gives 2 m/s.
  EXPECT_NEAR(rb->velocity().x, 2, 1e-4f);
}

TEST_F(PhysicsTest, FreezesHoldWorldAxes) {
  auto* rb = Box("box", {0, 5, 0}).GetComponent<Rigidbody>();
  ASSERT_TRUE(rb->setConstraints(RigidbodyConstraints::FreezePositionY |
                                 RigidbodyConstraints::FreezeRotation));
  // Applied 0.5 m above the centre, so it would spin the box if rotation were free. Gravity is
  // left on as well, so the frozen y is put to the test.
  rb->AddForceAtPosition({10, 0, 0}, {0, 5.5f, 0}, ForceMode::Impulse);
  Step(10);
  EXPECT_NEAR(rb->transform().position().y, 5, 1e-4f);
  EXPECT_GT(rb->transform().position().x, 0.5f);
  EXPECT_NEAR(rb->angularVelocity().magnitude(), 0, 1e-5f);
}

TEST_F(PhysicsTest, BodyOnAnInactiveObjectTakesNoForce) {
  GameObject& go = Ball("ball", {0, 5, 0});
  auto* rb = go.GetComponent<Rigidbody>();
  rb->setUseGravity(false);
  go.SetActive(false);
  // The force must be dropped and not kept for the moment the object becomes active again.
  rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
  go.SetActive(true);
  Step();
  EXPECT_NEAR(rb->velocity().x, 0, 1e-6f);
}

TEST_F(PhysicsTest, RemovingTheBodyLeavesItsCollidersStatic) {
  Ground();
  GameObject& go = Box("crate", {0, 3, 0});
  Step(5);
  float y = go.transform().position().y;
  // The body goes at once, before the next step, and its collider has to carry on as a static one
  // at the height the crate had reached.
  engine.DestroyImmediate(go.GetComponent<Rigidbody>());
  Step(20);
  EXPECT_NEAR(go.transform().position().y, y, 1e-5f);
  GameObject& ball = Ball("ball", {0, 5, 0}, 0.25f);
  Step(100);
  EXPECT_NEAR(ball.transform().position().y, y + 0.5f + 0.25f, 0.02f);  // lands on the crate
}

TEST_F(PhysicsTest, NonFiniteForcesAreDroppedWithOneWarning) {
  auto* rb = Ball("ball", {0, 5, 0}).GetComponent<Rigidbody>();
  rb->setUseGravity(false);
  std::string err;  // the log lines, one a line
  engine.logListeners.push_back([&](LogLevel, const std::string& m) { err += m + "\n"; });
  rb->AddForce({NAN, 0, 0});
  rb->AddForce({INFINITY, 0, 0}, ForceMode::Impulse);
  rb->AddTorque({0, -INFINITY, 0});
  // A valid push in the same step as three bad ones: each bad value must be dropped alone, without
  // spoiling the sum. VelocityChange ignores mass, hence 1 m/s below.
  rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  Step();
  size_t first = err.find("non-finite");
  ASSERT_NE(first, std::string::npos);
  // Searching from just past the first match shows that three bad calls led to a single warning.
  EXPECT_EQ(err.find("non-finite", first + 1), std::string::npos) << err;
  EXPECT_NE(err.find("'ball'"), std::string::npos);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
  EXPECT_TRUE(rb->velocity().finite());
  EXPECT_TRUE(rb->angularVelocity().finite());
}

}  // namespace
}  // namespace rf::testing
