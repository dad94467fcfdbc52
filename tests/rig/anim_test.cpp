/*
 * Runs rig helpers frame by frame in a small test world. The animator must be off while a drag is
 * held, whether that is learned from a drag controller's flag or from the button itself. The
 * puppet's mapping weight must wait and then ramp, and the ragdoll controller must free and kick
 * its bodies on activation. Components that read their fields on activation are set up on dormant
 * objects first.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "game/ragdoll/force_point.h"
#include "game/ragdoll/rig_helpers_anim.h"
#include "tests/rig/rig_world.h"

using namespace rf;
using rig_testing::World;

namespace {

struct AnimSwitch : ::testing::Test {
  World w;
  Animator* anim = nullptr;
  void AddManager() {
    GameObject& rig = w.Object("rig");
    anim = &rig.AddComponent<Animator>();
    rig.AddComponent<ragdollAnimManager>();
  }
  // The animator's state after each frame of: idle, press, held x2, release, idle.
  std::vector<bool> Drag() {
    std::vector<bool> out;
    auto frame = [&] {
      w.Frames(1);
      out.push_back(anim->enabled());
    };
    // The state is sampled after the frame has run, so a press made before a frame must already
    // show in that frame's entry.
    frame();
    w.input->Press({640, 400});
    frame();
    frame();
    frame();
    w.input->Release();
    frame();
    frame();
    return out;
  }
};

TEST_F(AnimSwitch, WithADragControllerTheAnimationIsOffWhileTheFingerIsDown) {
  // With the opposite order the manager would read the previous frame's flag, and the switch would
  // show one frame late.
  w.Object("forcePoint").AddComponent<forcePoint>();  // updates before the manager
  AddManager();
  EXPECT_EQ(Drag(), (std::vector<bool>{true, false, false, false, true, true}));
}

TEST_F(AnimSwitch, WithoutADragControllerThePressAndReleaseSwitchIt) {
  AddManager();
  EXPECT_EQ(Drag(), (std::vector<bool>{true, false, false, false, true, true}));
  // Turned off by hand with no press or release pending: a manager that copied the button's level
  // each frame would turn it back on.
  anim->setEnabled(false);
  w.Frames(2);
  EXPECT_FALSE(anim->enabled()) << "only the button's edges switch it";
}

TEST_F(AnimSwitch, TheDragControllersHeldFlagWinsOverTheButton) {
  auto& fp = w.Object("forcePoint").AddComponent<forcePoint>();
  // No button is pressed in this test, so only the flag can account for the changes below.
  fp.setEnabled(false);  // its flag is set by hand here
  AddManager();
  fp.isPicked = true;
  w.Frames(1);
  EXPECT_FALSE(anim->enabled());
  fp.isPicked = false;
  w.Frames(1);
  EXPECT_TRUE(anim->enabled());
}

TEST(Readjust, MappingStartsLowWaitsThenRampsForOneSecond) {
  World w;
  GameObject& rig = w.Object("rig");
  auto& puppet = rig.AddComponent<RagdollPuppet>();
  GameObject& holder = w.Dormant("holder");
  holder.AddComponent<readjustRagdoll>().ragdollPuppet = &puppet;
  // Activated only now, so that the component starts with its puppet already assigned.
  holder.SetActive(true);
  const double dt = 1.0 / 64;  // exact in binary, so the elapsed sum is exact
  w.Frames(1, dt);
  EXPECT_FLOAT_EQ(puppet.mappingWeight(), 0.2f);
  w.Frames(94, dt);  // 95/64 s < 1.5 s
  EXPECT_FLOAT_EQ(puppet.mappingWeight(), 0.2f);
  w.Frames(33, dt);  // the wait ends at 96/64 s; 32 ramp frames later: t = 31/64 .. 32/64
  // 128 frames have run, so the weight is between 0.2 + 0.8 * 31/64 = 0.5875 and 0.2 + 0.8 * 32/64
  // = 0.6.
  float mid = puppet.mappingWeight();
  EXPECT_GT(mid, 0.55f);
  EXPECT_LT(mid, 0.65f);
  w.Frames(100, dt);
  // The last step applied gives 0.9875, not 1, and the frames after the ramp leave it there.
  EXPECT_FLOAT_EQ(puppet.mappingWeight(), 0.2f + 0.8f * 63 / 64) << "the last value of the ramp";
  EXPECT_EQ(w.Count("Final Value: 1"), 1);
}

TEST(Readjust, NoPuppetIsReportedAndNothingRuns) {
  World w;
  w.Object("holder").AddComponent<readjustRagdoll>();
  // Many frames, so an error repeated each frame would fail the count of one.
  w.Frames(200);
  ASSERT_EQ(w.logs.size(), 1u);
  EXPECT_NE(w.logs[0].find("holder"), std::string::npos);
}

TEST(RagdollControllerKick, CollectsTheBodiesKicksTheMainOneAndFreesThemWhenActive) {
  World w;
  GameObject& root = w.Dormant("ragdoll", {0, 10, 0});
  root.AddComponent<BoxCollider>();
  auto& hips = root.AddComponent<Rigidbody>();
  ASSERT_TRUE(hips.setMass(10));
  hips.setUseGravity(false);
  GameObject& arm = w.Object("arm", {3, 10, 0}, &root);
  arm.AddComponent<BoxCollider>();
  auto& armBody = arm.AddComponent<Rigidbody>();
  armBody.setIsKinematic(true);
  auto& ctl = root.AddComponent<RagdollController>();
  ctl.mainRb = &hips;
  root.SetActive(true);
  // The root's own body counts as well as the child's.
  EXPECT_EQ(ctl.rbs.size(), 2u);
  EXPECT_FALSE(hips.isKinematic());
  EXPECT_FALSE(armBody.isKinematic());
  w.Frames(1, 0.02);
  EXPECT_NEAR(hips.velocity().z, 2000.0f / 10, 1e-2) << "an impulse of 2000 N s on 10 kg";

  root.SetActive(false);
  // Made kinematic again while inactive, so the check below can only pass if activation frees the
  // bodies a second time.
  armBody.setIsKinematic(true);
  root.SetActive(true);
  EXPECT_FALSE(armBody.isKinematic()) << "every time it becomes active";
}

}  // namespace
