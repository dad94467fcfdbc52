// A small world for the hazards that break ragdolls: the game's content (its
// prefabs and clips), a game manager that records the win, and ragdoll parts
// made as loose balls (tagged "ragdoll", a body and a break detector each)
// that float where a test puts them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/game_api.h"
#include "engine/io/scene_files.h"
#include "engine/physics/collision.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/runtime/engine_systems.h"
#include "game/flow/game_manager.h"
#include "game/ragdoll/head_collision_break.h"
#include "game/ragdoll/ragdoll_ref.h"

namespace rf::testing {

class BlastWorld : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;  // one frame, one physics step

  Engine e;
  std::vector<std::string> logs;
  GameManager* gm = nullptr;
  GameObject* character = nullptr;
  RagdollRef* ragdoll = nullptr;

  void SetUp() override {
    e.logListeners.push_back([this](LogLevel, const std::string& m) { logs.push_back(m); });
    const char* src = std::getenv("RF_SOURCE_DIR");
    e.contentDir = std::string(src ? src : ".") + "/content";
    ASSERT_TRUE(InstallEngineSystems(e, e.contentDir, /*silent=*/true));
    RegisterTextureLoaders(e);
    RegisterMaterialLoader(e);
    auto files = SceneFiles::Open(e.contentDir);
    ASSERT_TRUE(files.ok()) << files.error();
    e.SetSceneSource(std::move(*files));
    auto& gmObject = e.CreateObject("GameManager");
    gm = &gmObject.AddComponent<GameManager>();
    gm->setEnabled(false);  // no level loading here
    character = &e.CreateObject("Character");
    ragdoll = &character->AddComponent<RagdollRef>();
  }

  // A ragdoll part at `at`, out of gravity's reach so only pushes move it.
  headCollisionBreak& Part(const std::string& name, Vector3 at, float mass = 1) {
    auto& go = e.CreateObject(name, &character->transform());
    go.tag = "ragdoll";
    go.transform().setPosition(at);
    go.AddComponent<SphereCollider>().setRadius(0.05f);
    auto& body = go.AddComponent<Rigidbody>();
    (void)body.setMass(mass);
    body.setUseGravity(false);
    return go.AddComponent<headCollisionBreak>();
  }
  static bool Broken(const headCollisionBreak& part) { return part.hasHitGround; }
  static Vector3 Velocity(const headCollisionBreak& part) {
    return part.gameObject().GetComponent<Rigidbody>()->velocity();
  }

  GameObject& Prefab(const std::string& name, Vector3 at) {
    auto* files = SceneFiles::Of(e);
    auto go = files->InstantiatePrefab(e, name, nullptr);
    EXPECT_TRUE(go.ok()) << go.error();
    (*go)->transform().setPosition(at);
    return **go;
  }
  GameObject& Find(GameObject& root, const std::string& path) {
    for (Transform* t : root.GetComponentsInChildren<Transform>(true)) {
      GameObject& go = t->gameObject();
      std::string p = go.name;
      for (Transform* up = t->parent(); up && up != &root.transform(); up = up->parent())
        p = up->gameObject().name + "/" + p;
      if (p == path) return go;
    }
    ADD_FAILURE() << "no " << path << " under " << root.name;
    return root;
  }

  // What a behaviour is told when `by`'s body begins touching it.
  static Collision Touch(GameObject& by) {
    Collision c;
    c.gameObject = &by;
    c.transform = &by.transform();
    c.collider = by.GetComponent<Collider>();
    c.rigidbody = by.GetComponent<Rigidbody>();
    return c;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(kStep);
  }
  // Runs frames of `step` until `seconds` of game time have passed since `from`.
  void RunUntil(double from, double seconds, double step = 0.01) {
    while (Time::time() - from < seconds - 1e-9) e.RunFrame(step);
  }
  bool Logged(const std::string& line) const {
    return std::find(logs.begin(), logs.end(), line) != logs.end();
  }
};

}  // namespace rf::testing
