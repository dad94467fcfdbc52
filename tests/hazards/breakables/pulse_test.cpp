// The colour pulses and the props that let others loose.
#include "engine/render/material.h"
#include "game/flow/level_manager.h"
#include "game/hazards/breakables/outline_pulse.h"
#include "game/hazards/breakables/release_on_touch.h"
#include "tests/hazards/mechanisms/prop_world.h"

using namespace rf;
using rf::testing::PropWorld;

namespace {

class PulseTest : public PropWorld {};

// The share is speed x time, here 1 x 0.25, taken of the gap still left to the colour being
// approached. The flag is changed in place and says which end that is.
TEST_F(PulseTest, AStepCoversTheShareAndTurnsRoundWithinOneHundredth) {
  bool toward = true;
  Color c = PulseStep({0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, 1, 0.25f, toward);
  EXPECT_FLOAT_EQ(c.r, 0.25f);
  EXPECT_TRUE(toward);
  c = PulseStep({0.995f, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, 1, 0.25f, toward);
  EXPECT_FALSE(toward) << "0.004 from the target: turn round";
  // The flag is now false, so the colour heads for the third argument. Speed 10 x 1 s would be ten
  // times the gap and end at -4.5 without the clamp.
  c = PulseStep({0.5f, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, 10, 1, toward);
  EXPECT_FLOAT_EQ(c.r, 0) << "the share is clamped to 1: straight to the other end";
  EXPECT_TRUE(toward);
}

TEST_F(PulseTest, OnlyOutlinePulsesTheOutlineColourBackAndForth) {
  Material m("Outline");
  m.SetColor("_OutlineColor", {0, 0, 0, 1});
  auto& pulse = e.CreateObject("Glow").AddComponent<OnlyOutline>();
  pulse.material = &m;
  pulse.targetColor = {1, 1, 0, 1};
  pulse.changeSpeed = 5;
  Frames(1);
  // Taken from the material when the component starts, so the material's outline colour is set
  // before the first frame.
  EXPECT_EQ(pulse.initialColor, (Color{0, 0, 0, 1}));
  bool turned = false, back = false;
  // At 0.02 s a frame, speed 5 covers a tenth of the remaining gap each time. Some 45 to 50 frames
  // come within a hundredth, so 500 leave room for several turns.
  for (int i = 0; i < 500; ++i) {
    Frames(1);
    turned = turned || !pulse.isChangingToTargetColor;
    // The flag starts out true, so it counts as a return only after a turn has been seen.
    back = back || (turned && pulse.isChangingToTargetColor);
  }
  EXPECT_TRUE(turned);
  EXPECT_TRUE(back);
  EXPECT_EQ(m.color(), Material("Outline").color()) << "the main colour is left alone";
}

TEST_F(PulseTest, OnlyOutlineWithoutTheOutlinePropertyComplainsOnceAndTouchesNothing) {
  Material m("Standard");
  m.setColor({0.2f, 0.3f, 0.4f, 1});
  auto& pulse = e.CreateObject("Glow").AddComponent<OnlyOutline>();
  pulse.material = &m;
  pulse.targetColor = {1, 1, 1, 1};
  // Many frames, to show that the message is not repeated on each of them.
  Frames(30);
  EXPECT_EQ(
      std::count(logs.begin(), logs.end(), "The shader does not have an _OutlineColor property."),
      1);
  EXPECT_EQ(m.color(), (Color{0.2f, 0.3f, 0.4f, 1}));
  EXPECT_TRUE(pulse.isChangingToTargetColor);
}

TEST_F(PulseTest, OutlineControllerStartsAtTheInitialColourAndMovesTheMainColour) {
  Material m("Standard");
  auto& pulse = e.CreateObject("Glow").AddComponent<OutlineController>();
  pulse.material = &m;
  pulse.initialColor = {0, 0, 1, 1};
  pulse.targetColor = {1, 0, 0, 1};
  // One frame does both: the start paints the material blue, whatever colour it had, and the step
  // then moves 0.02 of the way to red.
  Frames(1);  // Start, then a first step of 0.02
  EXPECT_NEAR(m.color().r, 0.02f, 1e-5);
  EXPECT_NEAR(m.color().b, 0.98f, 1e-5);
}

TEST_F(PulseTest, MirrorDropsUseObjectsAndArmsTheSeesaw) {
  GameObject& mirror = Box("Mirror", {0, 0, 0});
  auto& broker = mirror.AddComponent<MirrorBroker>();
  GameObject& prop = Box("Pot", {0, 3, 0});
  prop.tag = "UseObject";
  Rigidbody& pot = Body(prop, 1, true);
  // Held in place and weightless at first, so that both changes made by the mirror can be seen.
  pot.setUseGravity(false);
  GameObject& plank = Box("Plank", {3, 0, 0});
  plank.tag = "SeeSaw";
  Rigidbody& seesaw = Body(plank);
  Collision c;
  c.rigidbody = &pot;
  c.gameObject = &prop;
  broker.OnCollisionEnter(c);
  EXPECT_FALSE(pot.isKinematic());
  EXPECT_TRUE(pot.useGravity());
  // The released prop keeps its tag; only the seesaw is turned into a "breaker".
  EXPECT_EQ(prop.tag, "UseObject");
  c.rigidbody = &seesaw;
  c.gameObject = &plank;
  broker.OnCollisionEnter(c);
  EXPECT_EQ(plank.tag, "breaker");
}

TEST_F(PulseTest, TheTankFallsApartAtTheRagdollsTouchOnly) {
  auto& level = e.CreateObject("Level").AddComponent<LevelManager>();
  GameObject& tank = Box("Tank", {0, 1, 0});
  Rigidbody& hull = Body(tank, 100, true);
  Rigidbody& turret = Body(Box("Turret", {0, 3, 0}), 10, true);
  Rigidbody& barrel = Body(Box("Barrel", {2, 3, 0}), 5, true);
  // The empty entry in the middle must be skipped without ending the loop, or the barrel would
  // stay fixed.
  level.partsToEffectTankLevel = {&turret, nullptr, &barrel};
  // Looked up by name, so it has to exist before the first frame.
  GameObject& named = e.CreateObject("actualTank");
  auto& breaker = tank.AddComponent<collisionOnBreaker>();
  Frames(1);
  EXPECT_EQ(breaker.levelmanager.get(), &level);
  EXPECT_EQ(breaker.actualTank.get(), &named);
  breaker.OnCollisionEnter(Hit("breaker"));
  EXPECT_TRUE(hull.isKinematic());
  breaker.OnCollisionEnter(Hit("ragdoll"));
  EXPECT_FALSE(hull.isKinematic());
  EXPECT_FALSE(turret.isKinematic());
  EXPECT_FALSE(barrel.isKinematic());
  // The instance is static and outlives this test's engine, so it is cleared for the tests that
  // follow.
  LevelManager::instance.reset();
}

}  // namespace
