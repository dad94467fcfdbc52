// Spinners, resetters and switchers: what each does at its moment.
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "game/hazards/mechanisms/resetters.h"
#include "game/hazards/mechanisms/spinners.h"
#include "game/hazards/mechanisms/switchers.h"
#include "tests/hazards/mechanisms/prop_world.h"

using namespace rf;
using rf::testing::PropWorld;

namespace {

// Compares axis by axis, so a failure names the coordinate that is off.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class MoversTest : public PropWorld {};

TEST_F(MoversTest, ResetterWithoutDirectionStaysButStillResetsEveryTenSeconds) {
  GameObject& go = Box("Car", {5, 1, 5});
  Rigidbody& body = Body(go);
  // Without gravity the body stays where it is put, so a change of position can be laid to the
  // resetter.
  body.setUseGravity(false);
  auto& reset = go.AddComponent<resetGameObject2>();
  reset.moveDirection = {0, 0, 0};
  Frames(1);
  ASSERT_TRUE(Logged("(5.00, 1.00, 5.00)")) << "the start position is logged";
  Seconds(9.9);
  ExpectNear(go.transform().position(), {5, 1, 5});
  // The clock goes from about 9.92 s to 10.12 s, across the first reset.
  Seconds(0.2);
  ExpectNear(go.transform().position(), {-22.1f, 0.25f, 61.7f});
  Quaternion q = go.transform().rotation();
  // A quaternion and its negative stand for the same rotation, so the dot product may be 1 or -1
  // and its absolute value is compared.
  EXPECT_NEAR(std::abs(Quaternion::Dot(q, {0, -0.98496f, 0, -0.17279f})), 1, 1e-3);
  // Moved away by hand, so that finding it at the reset position again proves a second reset and
  // not a leftover of the first.
  body.setPosition({0, 0, 0});
  Seconds(10);
  ExpectNear(go.transform().position(), {-22.1f, 0.25f, 61.7f});  // and again ten seconds on
}

TEST_F(MoversTest, ResetterDrivesAlongItsOwnAxes) {
  GameObject& go = e.CreateObject("Car");
  go.transform().setEulerAngles({0, 90, 0});  // its forward is world +x
  go.AddComponent<resetGameObject2>();
  Seconds(1);
  // The drive covers 5 m in a second, 0.1 m a frame; the tolerance allows for one frame more or
  // less.
  ExpectNear(go.transform().position(), {5, 0, 0}, 0.15f);
}

TEST_F(MoversTest, ResetTakesTheSpeedAwayAndKeepsTheStartRotation) {
  GameObject& go = Box("Cart", {3, 4, 0});
  go.transform().setEulerAngles({0, 30, 0});
  Rigidbody& body = Body(go);
  body.setUseGravity(false);
  auto& reset = go.AddComponent<ResetGameObject>();
  Frames(1);
  body.setVelocity({3, 0, 0});
  // The spin turns the cart away from its start rotation, so the rotation check passes only if the
  // reset puts it back.
  body.setAngularVelocity({0, 2, 0});
  Seconds(6);
  ExpectNear(go.transform().position(), {-1.32f, 0, -2.84f});
  ExpectNear(body.velocity(), {0, 0, 0});
  EXPECT_NEAR(std::abs(Quaternion::Dot(go.transform().rotation(), reset.initialRotation)), 1, 1e-4);
  // Shows that the stored rotation is the 30 degrees set above; the check before it merely
  // compares the cart with that stored value.
  EXPECT_NEAR(reset.initialRotation.eulerAngles().y, 30, 1e-3);
}

TEST_F(MoversTest, DelayedSwitchRunsOnRealTimeWhenTheGameIsPaused) {
  GameObject& target = e.CreateObject("Target");
  target.SetActive(false);
  GameObject& go = e.CreateObject("Switch");
  // The switch acts when its object becomes active, so it is kept inactive until its fields are
  // set.
  go.SetActive(false);
  auto& sw = go.AddComponent<TurnOnOffOnEnableDisable>();
  sw.object_ = &target;
  sw.useOnEnable = sw.onEnableState = sw.useDelay = true;
  sw.delayTime = 500;
  e.time().timeScale = 0;
  go.SetActive(true);
  // Frames are counted here because the game clock stands still: Seconds waits for that clock and
  // would never return. The delay of 500 is in milliseconds, and 22 and 28 frames give 0.44 s and
  // 0.56 s.
  Frames(22);  // 0.44 s of real time
  EXPECT_FALSE(target.activeSelf());
  Frames(6);
  EXPECT_TRUE(target.activeSelf());
}

TEST_F(MoversTest, ASwitchTurnedOffDoesNotCancelItsWait) {
  GameObject& target = e.CreateObject("Target");
  GameObject& go = e.CreateObject("Switch");
  go.SetActive(false);
  auto& sw = go.AddComponent<TurnOnOffOnEnableDisable>();
  sw.object_ = &target;
  sw.useOnEnable = true;
  sw.onEnableState = false;
  sw.useOnDisable = true;
  sw.onDisableState = true;
  sw.useDelay = true;
  sw.delayTime = 200;
  go.SetActive(true);  // off in 0.2 s
  Frames(5);
  go.SetActive(false);  // on in 0.2 s, from 0.1 s
  // Now 0.22 s: the first wait ended at 0.2 s, and the second, begun at 0.1 s, ends at 0.3 s. The
  // last check comes at 0.32 s.
  Frames(6);
  EXPECT_FALSE(target.activeSelf()) << "the first wait ended while the switch was off";
  Frames(5);
  EXPECT_TRUE(target.activeSelf()) << "then the second";
}

TEST_F(MoversTest, SwitchWithoutDelayActsAtOnceBothWays) {
  GameObject& target = e.CreateObject("Target");
  GameObject& go = e.CreateObject("Switch");
  go.SetActive(false);
  auto& sw = go.AddComponent<TurnOnOffOnEnableDisable>();
  // The state for enabling and the delay are left at their defaults, which the checks below show
  // to be off and none.
  sw.object_ = &target;
  sw.useOnEnable = true;
  sw.useOnDisable = true;
  sw.onDisableState = true;
  go.SetActive(true);
  EXPECT_FALSE(target.activeSelf());
  go.SetActive(false);
  EXPECT_TRUE(target.activeSelf());
}

TEST_F(MoversTest, AlternatingSpinnerSwapsEverySecond) {
  GameObject& ship = e.CreateObject("Ship");
  auto& a = ship.AddComponent<RotateObj>();
  auto& b = ship.AddComponent<RotateObj>();
  a.rotDir = {0, 1, 0};
  b.rotDir = {1, 0, 0};
  a.rotateSpeed = b.rotateSpeed = 90;
  auto& turns = ship.AddComponent<spaceshipRotator>();
  Frames(1);
  // The rotator finds the spinners by itself and begins with the one added first; nothing here
  // assigns them.
  EXPECT_EQ(turns.firstRotate.get(), &a);
  EXPECT_TRUE(a.enabled());
  EXPECT_FALSE(b.enabled());
  // The clock reads about 1.02 s after this and 2.02 s after the next wait, just past each swap.
  Seconds(1);
  EXPECT_FALSE(a.enabled());
  EXPECT_TRUE(b.enabled());
  Seconds(1);
  EXPECT_TRUE(a.enabled());
  EXPECT_FALSE(b.enabled());
}

TEST_F(MoversTest, SpinnersTurnByTheirSpeed) {
  GameObject& fidget = e.CreateObject("Fidget");
  fidget.transform().setEulerAngles({90, 0, 0});  // lying down: it turns about its own up
  fidget.AddComponent<rotateFidget>();
  GameObject& wings = e.CreateObject("Wings");
  wings.transform().setEulerAngles({20, 0, 0});
  wings.AddComponent<rotateWings>().rotationSpeed = 50;
  Vector3 up = fidget.transform().up(), forward = fidget.transform().forward();
  Frames(50);  // 1 s
  ExpectNear(fidget.transform().up(), up);
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN,
  // hence the clamp. The angle has no sign, so this checks the amount of turn and not its
  // direction.
  float turned =
      std::acos(std::clamp(Vector3::Dot(forward, fidget.transform().forward()), -1.f, 1.f));
  EXPECT_NEAR(turned * 180 / 3.14159265f, 30, 0.05f);
  Vector3 w = wings.transform().eulerAngles();
  // The tilt stays at 20 while the heading goes from 0 to 50, which means a turn about the world's
  // up; a turn about the tilted up would change both.
  EXPECT_NEAR(w.x, 20, 1e-2);
  EXPECT_NEAR(w.y, 50, 1e-2);
}

TEST_F(MoversTest, StopObstacleStopsItsAnimationsAndLogs) {
  GameObject& a = e.CreateObject("AnimA");
  auto& animA = a.AddComponent<Animator>();
  GameObject& road = e.CreateObject("Road");
  auto& tween = road.AddComponent<TweenAnimation>();
  // Endless loops, so the tween cannot have finished by itself before the obstacle pauses it.
  tween.loops = -1;
  Frames(1);
  GameObject& go = e.CreateObject("Stop");
  go.SetActive(false);
  auto& stop = go.AddComponent<StopObstacle>();
  stop.objectAnim = &a;
  stop.dotweenObjectAnim = &road;  // objectAnim2 unset: skipped
  go.SetActive(true);
  EXPECT_TRUE(Logged("In turnoff StopObstacle"));
  EXPECT_FALSE(animA.enabled());
  EXPECT_TRUE(tween.isPaused());
}

TEST_F(MoversTest, Level17NeedsItsRoadAndThenSwapsTheTrolleys) {
  GameObject& trolly = e.CreateObject("Trolly");
  auto& stopped = trolly.AddComponent<Animator>();
  GameObject& go_ = e.CreateObject("TrollyGo");
  auto& going = go_.AddComponent<Animator>();
  going.setEnabled(false);
  GameObject& dust = e.CreateObject("Dust");
  GameObject& holder = e.CreateObject("Level17");
  holder.SetActive(false);
  auto& level = holder.AddComponent<level17>();
  level.Trolly = &trolly;
  level.TrollyGo = &go_;
  level.particles = &dust;
  holder.SetActive(true);
  EXPECT_TRUE(stopped.enabled()) << "no Roads: nothing happens";
  // The level does its work on becoming active, so it has to be switched off and on again once
  // Roads is set.
  holder.SetActive(false);
  GameObject& road = e.CreateObject("Roads");
  auto& tween = road.AddComponent<TweenAnimation>();
  level.Roads = &road;
  holder.SetActive(true);
  EXPECT_TRUE(tween.isPaused());
  EXPECT_FALSE(stopped.enabled());
  EXPECT_TRUE(going.enabled());
  EXPECT_FALSE(dust.activeSelf());
}

TEST_F(MoversTest, ControlLevel42LetsItsBodiesFall) {
  GameObject& a = Box("A", {0, 5, 0});
  Rigidbody& bodyA = Body(a, 1, true);
  auto& control = e.CreateObject("Control").AddComponent<ControlLevel42>();
  // The null entry must be passed over without a crash.
  control.objects = {&a, nullptr};
  control.ActivateRigidbodies();
  EXPECT_FALSE(bodyA.isKinematic());
}

}  // namespace
