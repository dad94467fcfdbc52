// A ragdoll level built in code: physics, input, a main camera, a rig with
// breakable parts under a RagdollRef, and the drag controller inside it.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/kits/puppet/joint_break_broadcaster.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/kits/puppet/rig_builder.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "game/flow/game_manager.h"
#include "game/ragdoll/force_point.h"
#include "game/ragdoll/head_collision_break.h"
#include "game/ragdoll/ragdoll_ref.h"
#include "game/ragdoll/select_nearest_joint.h"
#include "tests/puppet/source_rigs.h"

namespace rf::testing {

// SetUp makes the world without a ragdoll, so that a test can choose when and with what number to
// add one. The rig, ref, puppet, fp and picker pointers are null until AddRagdoll has run, and
// Part, Breaker and ScreenOf need it too.
class RagdollLevel : public ::testing::Test {
 protected:
  Engine e;
  InputSystem* input = nullptr;
  Camera* camera = nullptr;
  GameObject* rig = nullptr;
  RagdollRef* ref = nullptr;
  RagdollPuppet* puppet = nullptr;
  forcePoint* fp = nullptr;
  selectNearestJoint* picker = nullptr;
  GameManager* gm = nullptr;
  GameObject* ground = nullptr;

  void SetUp() override {
    e.AddSystem<PhysicsWorld>();
    input = &e.AddSystem<InputSystem>();
    auto& cam = e.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 1, -10});
    camera = &cam.AddComponent<Camera>();
    auto& gmObject = e.CreateObject("GameManager");
    gm = &gmObject.AddComponent<GameManager>();
    gm->setEnabled(false);  // no level loading here
    ground = &e.CreateObject("Ground");
    ground->tag = "ground";
    // The box is 1 m high, so its top is at y = 0, where the rig stands.
    ground->transform().setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>().setSize({40, 1, 10});
  }
  // The instance is static and outlives the fixture, so it is cleared to keep one test's
  // controller out of the next.
  void TearDown() override { forcePoint::instance.reset(); }

  // The rig stands at the origin; every body part can break.
  void AddRagdoll(float number = 1) {
    auto& character = e.CreateObject("Character");
    // Inactive until the breakers are added and the camera and puppet are set, so that nothing
    // below wakes half wired.
    character.SetActive(false);
    ref = &character.AddComponent<RagdollRef>();
    ref->ragdollNumber = number;
    auto& controls = e.CreateObject("Controls", &character.transform());
    fp = &controls.AddComponent<forcePoint>();
    picker = &controls.AddComponent<selectNearestJoint>();
    e.CreateObject("Line", &controls.transform()).AddComponent<LineRenderer>();
    rig = &BuildRagdoll(e, SourceRig(RigStyle::Old), &character.transform());
    puppet = rig->GetComponent<RagdollPuppet>();
    // The true asks for inactive objects as well; the character is still off here, and without it
    // no part would get its breaker.
    for (auto* b : rig->GetComponentsInChildren<JointBreakBroadcaster>(true))
      b->gameObject().AddComponent<headCollisionBreak>();
    fp->mainCamera = camera;
    fp->ragdollPuppet = puppet;
    character.SetActive(true);
    // Runs two frames so that the rig has started before the test touches it.
    Frames(2);
  }
  GameObject& Part(const std::string& name) {
    // Takes the first object with exactly this name, including parts that are switched off.
    for (Transform* t : rig->GetComponentsInChildren<Transform>(true))
      if (t->gameObject().name == name) return t->gameObject();
    // Marks the test as failed but lets it run on; the rig is returned because a reference has to
    // refer to something.
    ADD_FAILURE() << "no part " << name;
    return *rig;
  }
  headCollisionBreak& Breaker(const std::string& name) {
    // Only for parts that AddRagdoll gave a breaker, which are those with a JointBreakBroadcaster.
    return *Part(name).GetComponent<headCollisionBreak>();
  }
  Vector2 ScreenOf(const std::string& name) {
    // Uses the part's position at this moment, so ask again after frames have moved the rig. The
    // depth is dropped, leaving the point a pointer would be at.
    Vector3 s = camera->WorldToScreenPoint(Part(name).transform().position());
    return {s.x, s.y};
  }
  // A contact as the physics world reports it, with the other side tagged `tag`.
  Collision Hit(const std::string& tag, float impulse) {
    static GameObject* other = nullptr;
    // A new object for every hit, so two hits with the same tag come from two different objects.
    // It has no collider and stays out of the simulation; the test passes the collision on by
    // hand.
    other = &e.CreateObject("other-" + tag);
    other->tag = tag;
    Collision c;
    c.gameObject = other;
    c.transform = &other->transform();
    c.impulse = {0, impulse, 0};
    return c;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(1.0 / 60);
  }
};

}  // namespace rf::testing
