// The blades sandbox as a designer gets it: every hazard's scene expectations
// hold, and the prefabs work in real physics (a part dropped into the bear trap
// is cut by the closing claw; one dropped into the camp fire lets its load fall).
#include <cstdlib>

#include "engine/anim/animator.h"
#include "engine/io/scene_files.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/runtime/engine_systems.h"
#include "game/hazards/blades/bear_trap.h"
#include "game/hazards/blades/camp_fire.h"
#include "tests/hazards/blades/blades_fixture.h"

using namespace rf;

namespace {

// Each test loads the real sandbox scene into its own engine, so a trap sprung or a fire put out
// in one test cannot affect the next.
class BladesSandboxWorld : public ::testing::Test {
 protected:
  Engine e;

  // The engine systems and both asset loaders go in before the scene is loaded. A failed assertion
  // here makes the test body be skipped, so no test runs on a half-loaded scene.
  void SetUp() override {
    const char* src = std::getenv("RF_SOURCE_DIR");
    e.contentDir = std::string(src ? src : ".") + "/content";
    ASSERT_TRUE(InstallEngineSystems(e, e.contentDir, /*silent=*/true));
    RegisterTextureLoaders(e);
    RegisterMaterialLoader(e);
    auto files = SceneFiles::Open(e.contentDir);
    ASSERT_TRUE(files.ok()) << files.error();
    (*files)->AllowOutsideBuildList("sandbox_blades");
    e.SetSceneSource(std::move(*files));
    Status loaded = e.LoadSceneNow("sandbox_blades");
    ASSERT_TRUE(loaded) << loaded.error();
  }
  // Throws on a wrong path, so callers may chain on the result without a null check; the test
  // framework reports the exception as a failure.
  GameObject& Find(const std::string& path) {
    GameObject* go = e.FindPath(path);
    if (!go) throw std::runtime_error("no object " + path);
    return *go;
  }
  // A loose ragdoll part falling from `at`.
  GameObject& Drop(Vector3 at) {
    GameObject& go = e.CreateObject("part");
    go.tag = "ragdoll";
    go.transform().setPosition(at);
    (void)go.AddComponent<SphereCollider>().setRadius(0.1f);
    (void)go.AddComponent<Rigidbody>().setMass(4);
    go.AddComponent<headCollisionBreak>();
    return go;
  }
  void RunFor(double seconds) {
    // A time that is no multiple of the step is rounded up to a whole frame: 0.05 s runs frames at
    // 0, 0.02 and 0.04, so three.
    for (double t = 0; t < seconds; t += 1.0 / 50) e.RunFrame(1.0 / 50);
  }
};

// Walks the object and then its children recursively, putting the object's path before each
// problem so that a failure names the piece to mend.
void CollectProblems(const GameObject& go, std::vector<std::string>& out) {
  for (const auto& c : go.components()) {
    std::vector<ContentProblem> problems;
    c->CheckContent(problems);
    for (auto& p : problems) out.push_back(PathOf(go) + " " + p.field + ": " + p.what);
  }
  for (const Transform* child : go.transform().children())
    CollectProblems(child->gameObject(), out);
}

TEST_F(BladesSandboxWorld, EveryPieceMeetsItsSceneExpectations) {
  std::vector<std::string> problems;
  for (GameObject* root : e.SceneRoots(e.GetActiveScene().id)) CollectProblems(*root, problems);
  // One failure per problem, so a single run lists them all.
  for (auto& p : problems) ADD_FAILURE() << p;
}

TEST_F(BladesSandboxWorld, APartDroppedIntoTheBearTrapIsCutByTheClosingClaw) {
  auto& trap = *Find("BearTrap").GetComponent<BearTrap>();
  Vector3 centre = trap.transform().position();
  RunFor(0.1);
  GameObject& part = Drop(centre + Vector3{0.05f, 0.6f, 0});
  RunFor(1);
  EXPECT_TRUE(trap.isTrigerred);
  EXPECT_EQ(trap.anim->currentStateName(), "closed");
  EXPECT_TRUE(part.GetComponent<headCollisionBreak>()->hasHitGround) << "cut by the teeth";
}

TEST_F(BladesSandboxWorld, APartDroppedIntoTheCampFireLetsItsLoadFall) {
  auto& fire = *Find("CampFire/Fire").GetComponent<campFire>();
  GameObject& cauldron = Find("CampFire/Rack/Cauldron");
  // Read before any frame runs, so the check after half a second also catches a load that sags
  // slowly.
  float held = cauldron.transform().position().y;
  RunFor(0.5);
  EXPECT_FLOAT_EQ(cauldron.transform().position().y, held) << "held until then";
  Drop(fire.transform().position() + Vector3{0.3f, 0.6f, 0});
  RunFor(1);
  EXPECT_TRUE(fire.istriggered);
  // The fire is switched off, not destroyed, so the reference to it can still be read here.
  EXPECT_FALSE(fire.gameObject().activeSelf());
  EXPECT_LT(cauldron.transform().position().y, held - 0.5f);
}

}  // namespace
