// The kits' prefabs, built by the scene loader as a level would build them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/io/scene_files.h"
#include "engine/kits/laser/laser_assets.h"
#include "engine/kits/rider/rider_limb_ik.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine_systems.h"

using namespace rf;
namespace fs = std::filesystem;

namespace {

// The prefab from content/prefabs once it is there, else from its kit's folder.
fs::path PrefabSource(const std::string& name, const std::string& kit) {
  // Both paths are relative, so the test must run from the directory that holds content/ and
  // engine/. If neither file exists, the copy in SetUp throws.
  fs::path shipped = fs::path("content/prefabs") / (name + ".json");
  if (fs::exists(shipped)) return shipped;
  return fs::path("engine/kits") / kit / "prefabs" / (name + ".json");
}

// Builds a throwaway content folder holding one empty scene and the two prefabs under test, then
// installs the engine systems on it. The engine owns the loader; files is a plain pointer to it
// and is good only while e keeps that scene source.
struct KitPrefabs : ::testing::Test {
  Engine e;
  fs::path dir;
  SceneFiles* files = nullptr;

  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "rf_kits_XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer; tmpl
    // holds the real folder name only after this call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    // The unnamed stream closes at the end of the statement, so the text is on disk before
    // SceneFiles::Open reads the folder.
    std::ofstream(dir / "scenes/build.json") << R"({"scenes": ["empty"]})";
    std::ofstream(dir / "scenes/empty.json") << R"({"objects": []})";
    fs::copy_file(PrefabSource("scooter", "rider"), dir / "prefabs/scooter.json");
    fs::copy_file(PrefabSource("laser2", "laser"), dir / "prefabs/laser2.json");
    e.contentDir = dir.string();
    ASSERT_TRUE(InstallEngineSystems(e, e.contentDir, /*silent=*/true));
    auto opened = SceneFiles::Open(dir.string());
    ASSERT_TRUE(opened) << opened.error();
    // Taken before the move on the next line, which hands ownership to the engine.
    files = opened->get();
    e.SetSceneSource(std::move(*opened));
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(KitPrefabs, ScooterRiderHoldsOnUntilALevelTakesItOff) {
  auto& road = e.CreateObject("Road");
  auto scooter = files->InstantiatePrefab(e, "scooter", &road.transform());
  ASSERT_TRUE(scooter) << scooter.error();
  // The limbs are solved during a frame, so one must run before the hands and feet are measured.
  e.RunFrame(1.0 / 60);
  auto ik = (*scooter)->GetComponentsInChildren<RiderLimbIK>();
  ASSERT_EQ(ik.size(), 4u);
  for (auto* limb : ik)
    EXPECT_LT(Vector3::Distance(limb->end->position(), limb->target->position()), 2e-3f)
        << limb->gameObject().name << " reaches its grip or peg";

  // One second at 3 m/s gives 3 m. The earlier frame can add 0.05 m more, which the 0.1 m
  // tolerance takes in.
  for (int i = 0; i < 60; ++i) e.RunFrame(1.0 / 60);
  EXPECT_NEAR((*scooter)->transform().position().z, 3, 0.1f) << "rolls on at 3 m/s";

  // What the level's trip does: every rider IK off, the rider under the scooter's parent.
  Transform* rider = (*scooter)->transform().Find("Rider");
  ASSERT_NE(rider, nullptr);
  for (auto* limb : ik) limb->setEnabled(false);
  rider->SetParent((*scooter)->transform().parent(), true);
  Vector3 riderAt = rider->position();
  // Half a second at 3 m/s carries the grips about 1.5 m away from a rider left behind, hence the
  // 1 m bound on the hand's distance below.
  for (int i = 0; i < 30; ++i) e.RunFrame(1.0 / 60);
  EXPECT_LT(Vector3::Distance(rider->position(), riderAt), 1e-4f);
  EXPECT_GT(Vector3::Distance(ik[0]->end->position(), ik[0]->target->position()), 1.0f);
}

TEST_F(KitPrefabs, SecondBeamVariantComesWithItsLineFlashAndHitEffect) {
  auto laser = files->InstantiatePrefab(e, "laser2");
  ASSERT_TRUE(laser) << laser.error();
  auto* line = (*laser)->GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->sharedMaterial(), nullptr);
  EXPECT_EQ(line->sharedMaterial()->assetPath, "laser/beam2");
  EXPECT_TRUE(line->sharedMaterial()->HasProperty("_Noise"));
  // A beam takes every effect under it and those under its HitEffect.
  EXPECT_EQ((*laser)->GetComponentsInChildren<ParticleSystem>().size(), 3u);
  Transform* hit = (*laser)->transform().Find("HitEffect");
  ASSERT_NE(hit, nullptr);
  // Two of the three effects belong to HitEffect, so exactly one lies elsewhere in the laser.
  auto hitEffects = hit->gameObject().GetComponentsInChildren<ParticleSystem>();
  ASSERT_EQ(hitEffects.size(), 2u);
  e.RunFrame(1.0 / 60);
  EXPECT_FALSE(hitEffects[0]->isPlaying()) << "effects wait for the beam to hit something";
}

}  // namespace
