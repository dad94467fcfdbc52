// A ground, a physics world and one ragdoll built from its rig file.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/kits/puppet/joint_break_broadcaster.h"
#include "engine/kits/puppet/puppet_scale.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/kits/puppet/rig_builder.h"
#include "engine/physics/physics.h"
#include "tests/puppet/source_rigs.h"

namespace rf::testing {

// Gives each test its own engine, ground and standing ragdoll, so nothing carries over from one
// test to the next.
class RigTest : public ::testing::TestWithParam<RigStyle> {
 protected:
  Engine engine;
  // Must stay below engine: members are initialised in order of declaration, and this one uses it.
  PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();
  GameObject* ground = nullptr;
  GameObject* rig = nullptr;
  // Points into the current rig; a test that destroys and rebuilds the rig has to set both again.
  RagdollPuppet* puppet = nullptr;

  void SetUp() override {
    ground = &engine.CreateObject("ground");
    ground->tag = "ground";
    // The box is 1 m thick and centred at -0.5, so its top lies at y = 0 and a part's y is its
    // height above the ground.
    ground->transform().setPosition({0, -0.5f, 0});
    ASSERT_TRUE(ground->AddComponent<BoxCollider>().setSize({60, 1, 60}));
    rig = &BuildRagdoll(engine, SourceRig(GetParam()));
    puppet = rig->GetComponent<RagdollPuppet>();
  }

  // Each step is a frame of 0.02 s, so 50 steps make one second.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.RunFrame(0.02);
  }
  Rigidbody& Body(int muscle) { return *puppet->muscles()[muscle].rigidbody; }
  float Height() const { return SourceRig(GetParam()).height; }
  // The largest distance of any connected body from its target position.
  float WorstPinError() {
    float worst = 0;
    for (int i = 0; i < puppet->muscleCount(); ++i)
      worst = std::max(worst, Vector3::Distance(Body(i).position(), puppet->TargetPosition(i)));
    return worst;
  }
  float HighestPart() {
    float top = -1e9f;
    // Compares the bodies' positions, not the tops of their colliders.
    for (int i = 0; i < puppet->muscleCount(); ++i) top = std::max(top, Body(i).position().y);
    return top;
  }
};

// Becomes the end of the test's name, where GoogleTest allows no duplicates within a suite.
inline std::string StyleName(const ::testing::TestParamInfo<RigStyle>& info) {
  return info.param == RigStyle::Old ? "Old" : "New";
}

}  // namespace rf::testing
