// A ragdoll flung hard off a level stays in its set: walls or edges on every
// side keep it on the ground, and the level camera still sees it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_api.h"
#include "engine/io/scene_files.h"
#include "engine/kits/laser/laser_assets.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_preset.h"
#include "engine/render/texture.h"
#include "game/flow/game_manager.h"

using namespace rf;

namespace {

struct Fling {
  const char* level;  // a scene of the build list
  int levelIndex;     // its stored level index (which ragdoll the switcher picks)
  Vector3 velocity;   // m/s given to every body part at once
  friend void PrintTo(const Fling& f, std::ostream* os) {
    *os << f.level << " at (" << f.velocity.x << ", " << f.velocity.y << ", " << f.velocity.z
        << ") m/s";
  }
};

// How far the parts got, over the whole flight.
struct Reach {
  Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
  void Add(Vector3 p) {
    low = Vector3::Min(low, p);
    high = Vector3::Max(high, p);
  }
};

class FlungRagdoll : public ::testing::TestWithParam<Fling> {
 protected:
  void SetUp() override {
    const char* src = std::getenv("RF_SOURCE_DIR");
    e.contentDir = std::string(src ? src : ".") + "/content";
    e.AddSystem<PhysicsWorld>();
    e.AddSystem<AudioSystem>(AudioOutput::Silent);
    InstallAnimation(e);
    RegisterTextureLoaders(e);
    RegisterMaterialLoader(e);
    RegisterParticlePresetLoader(e);
    RegisterLaserAssets(e);
    auto files = SceneFiles::Open(e.contentDir);
    ASSERT_TRUE(files) << files.error();
    e.SetSceneSource(std::move(*files));
    PlayerPrefs::SetInt("CurrentLevel", GetParam().levelIndex);
    ASSERT_TRUE(e.LoadSceneNow(GetParam().level));
  }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) e.RunFrame(1.0 / 60);
  }
  Engine e;
};

TEST_P(FlungRagdoll, StaysOnTheGroundAndInView) {
  Seconds(1);  // the switcher has picked the ragdoll, which stands
  RagdollPuppet* puppet = nullptr;
  for (RagdollPuppet* p : e.FindObjectsOfType<RagdollPuppet>()) puppet = p;
  ASSERT_NE(puppet, nullptr);
  puppet->setPinWeight(0);  // limp, as while the player holds it
  auto parts = puppet->gameObject().GetComponentsInChildren<Rigidbody>();
  for (Rigidbody* rb : parts) rb->setVelocity(GetParam().velocity);
  Reach reach;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    Seconds(1.0 / 60);
    for (Rigidbody* rb : parts) reach.Add(rb->position());
  }
  // Every set's ground spans x -20..20 and z -4..4, its lowest floor at y = -3.
  EXPECT_GT(reach.low.y, -3.5f) << "a part fell off the set";
  EXPECT_GT(reach.low.z, -4.5f) << "a part went past the front edge";
  EXPECT_LT(reach.high.z, 4.5f) << "a part went past the back edge";
  EXPECT_GT(reach.low.x, -20.5f) << "a part went past the left end";
  EXPECT_LT(reach.high.x, 20.5f) << "a part went past the right end";
  Rigidbody* hips = parts.front();
  ASSERT_EQ(hips->gameObject().name, "mixamorig:Hips");
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  Vector3 seen = cam->WorldToViewportPoint(hips->position());
  EXPECT_GT(seen.z, 1) << "the hips are behind or on top of the camera";
  EXPECT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1)
      << "the hips are out of view at " << seen.x << ", " << seen.y;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FlungRagdoll,
    ::testing::Values(Fling{"level006", 5, {0, 6, -25}}, Fling{"level006", 5, {0, 6, 25}},
                      Fling{"level006", 5, {0, 10, -80}}, Fling{"level006", 5, {-30, 20, 0}},
                      Fling{"level001", 0, {-20, 8, -20}}, Fling{"level002", 1, {12, -4, 0}},
                      Fling{"level002", 1, {0, 4, 25}}, Fling{"level012", 11, {0, 6, -25}},
                      Fling{"level011", 10, {40, 0, 40}}));

}  // namespace
