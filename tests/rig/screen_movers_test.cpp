/*
 * Checks two movers: one carries a ball from waypoint to waypoint with its body kinematic and then
 * hands it to physics, the other moves an object by the arrow keys. The Swipe fixture turns
 * gravity off, so a ball that keeps moving after the hand-over would reveal a mover that has not
 * stopped. Its tests wake the ball only after the waypoints and settings are in place, and they
 * count distances as speed times frames of 1/60 s.
 */
#include "game/camera/screen_movers.h"

#include <gtest/gtest.h>

#include "tests/rig/rig_world.h"

using namespace rf;
using rig_testing::World;

namespace {

struct Swipe : ::testing::Test {
  World w;
  GameObject& ball = w.Dormant("ball");
  Rigidbody* body = nullptr;
  swipeScreen* swipe = nullptr;
  void SetUp() override {
    ball.AddComponent<SphereCollider>();
    body = &ball.AddComponent<Rigidbody>();
    body->setUseGravity(false);
    swipe = &ball.AddComponent<swipeScreen>();
  }
  // Appends to the end of the list, so the order of calls is the order of the visit.
  Transform& Waypoint(Vector3 at) {
    Transform& t = w.Object("waypoint", at).transform();
    swipe->waypoints.emplace_back(&t);
    return t;
  }
};

TEST_F(Swipe, OneWaypointIsReachedThenPhysicsTakesOver) {
  Transform& goal = Waypoint({1, 0, 0});
  ball.SetActive(true);
  EXPECT_TRUE(body->isKinematic());
  w.Frames(1);
  EXPECT_FLOAT_EQ(ball.transform().position().x, 5.0f / 60) << "at most speed x frame seconds";
  w.Frames(9);  // 10/12 m: 1/6 m left, more than the 0.1 m threshold
  EXPECT_TRUE(swipe->enabled());
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(swipe->currentWaypointIndex, 0);
  w.Frames(1);  // 1/12 m left: arrived
  EXPECT_LT(Vector3::Distance(ball.transform().position(), goal.position()), 0.1f);
  // The index now equals the number of waypoints, which ends the trip.
  EXPECT_EQ(swipe->currentWaypointIndex, 1);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_FALSE(swipe->enabled());
  Vector3 handedOver = ball.transform().position();
  w.Frames(5);
  EXPECT_EQ(swipe->currentWaypointIndex, 1) << "it has stopped";
  EXPECT_EQ(ball.transform().position(), handedOver) << "no gravity here, and no more carrying";
}

TEST_F(Swipe, WaypointsAreVisitedInOrderAndTheThresholdCountsAsArrival) {
  Waypoint({0, 1, 0});
  Transform& last = Waypoint({0, 1, 2});
  swipe->waypointThreshold = 0.45f;
  swipe->speed = 6;  // 0.1 m a frame
  ball.SetActive(true);
  w.Frames(5);  // 0.5 m left
  EXPECT_EQ(swipe->currentWaypointIndex, 0);
  w.Frames(1);  // 0.4 m left
  EXPECT_EQ(swipe->currentWaypointIndex, 1);
  // Arrival does not pull the ball onto the waypoint: it turns towards the next one from 0.6, 0.4
  // m short.
  EXPECT_NEAR(ball.transform().position().y, 0.6f, 1e-5) << "left short of the first";
  // About 2.04 m remain, less the 0.45 m threshold, at 0.1 m a frame: some 16 frames, so 40 are
  // plenty.
  w.Frames(40);
  EXPECT_FALSE(swipe->enabled());
  EXPECT_FALSE(body->isKinematic());
  EXPECT_LT(Vector3::Distance(ball.transform().position(), last.position()), 0.45f);
}

TEST_F(Swipe, AZeroThresholdNeverArrives) {
  // 0.05 m is less than one step of 5 / 60 = 0.083 m, so the first frame must stop on the
  // waypoint. The distance is then 0, which is not less than a threshold of 0.
  Waypoint({0.05f, 0, 0});
  swipe->waypointThreshold = 0;
  ball.SetActive(true);
  w.Frames(10);
  EXPECT_EQ(ball.transform().position(), Vector3(0.05f, 0, 0)) << "on the waypoint, not past it";
  EXPECT_TRUE(swipe->enabled()) << "only closer than the threshold counts";
}

TEST_F(Swipe, NoWaypointsKeepsTheBodyKinematicAndStill) {
  ball.SetActive(true);
  w.Frames(10);
  EXPECT_TRUE(body->isKinematic());
  // An empty list does not count as a finished trip: the mover stays on and the body is not handed
  // to physics.
  EXPECT_TRUE(swipe->enabled());
  EXPECT_EQ(ball.transform().position(), Vector3(0, 0, 0));
}

TEST_F(Swipe, AnUnsetWaypointIsSkippedWithAWarning) {
  swipe->waypoints.emplace_back(nullptr);
  Waypoint({0.05f, 0, 0});
  ball.SetActive(true);
  w.Frames(3);
  EXPECT_EQ(ball.transform().position(), Vector3(0.05f, 0, 0));
  EXPECT_FALSE(swipe->enabled());
  // One warning over three frames: the entry is passed once and not tried again.
  EXPECT_EQ(w.logs.size(), 1u);
}

TEST(InputMover, ArrowKeysMoveItOnTheGroundPlaneOnly) {
  World w;
  GameObject& go = w.Object("tester");
  go.AddComponent<InputMovement>();
  w.Frames(5);
  EXPECT_EQ(go.transform().position(), Vector3(0, 0, 0)) << "no input, no movement";
  // Neither key is released, so both stay held for the whole run.
  w.input->KeyDown(KeyCode::RightArrow);
  w.input->KeyDown(KeyCode::UpArrow);
  w.Frames(30);
  Vector3 p = go.transform().position();
  EXPECT_GT(p.x, 0);
  EXPECT_GT(p.z, 0);
  EXPECT_FLOAT_EQ(p.x, p.z) << "both axes eased alike";
  EXPECT_EQ(p.y, 0);
  // 30 frames are 0.5 s, so full speed 10 from the start would give 5 m. The axes ease in from
  // zero, which keeps the distance below that.
  EXPECT_LT(p.x, 10 * 0.5f) << "never faster than speed";
}

}  // namespace
