// The safety net for a ragdoll that has left the world: a level whose active
// ragdoll's hips stay more than 10 m under its floor for 2 s reloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_api.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/game_manager.h"
#include "game/flow/out_of_world_guard.h"
#include "game/ragdoll/ragdoll_ref.h"

using namespace rf;

namespace {

// Compared as a whole line by Reloads, so it has to match the guard's text to the letter.
constexpr const char* kReloadLine = "Ragdoll fell out of the world; reloading level001";

// level001 built in code: ground objects with their tops where asked, and a
// ragdoll whose hips stand 1 m over the first ground (a kinematic body, so the
// test puts them where it likes).
struct FallLevel : SceneSource {
  // One ground object per entry. The first also sets where the hips start, and an empty list makes
  // a level without ground.
  std::vector<float> groundTops{0};
  bool ragdollActive = true;
  // Counts builds of level001 only: 1 after Start, 2 after one reload.
  int builds = 0;

  std::vector<std::string> BuildList() const override { return {"boot", "level001"}; }
  Status Build(Engine& e, const std::string& name) override {
    if (name != "level001") return {};
    ++builds;
    for (float top : groundTops) {
      auto& ground = e.CreateObject("Ground");
      ground.tag = "ground";
      // The box is 1 m high and centred on its object, so the centre lies half a metre under the
      // wanted top.
      ground.transform().setPosition({0, top - 0.5f, 0});
      ground.AddComponent<BoxCollider>().setSize({40, 1, 10});
    }
    auto& character = e.CreateObject("Character");
    character.AddComponent<RagdollRef>();
    auto& ragdoll = e.CreateObject("oldRagdoll", &character.transform());
    // Set on the parent, so an inactive ragdoll takes its hips with it.
    ragdoll.SetActive(ragdollActive);
    auto& hips = e.CreateObject("mixamorig:Hips", &ragdoll.transform());
    hips.transform().setPosition({0, groundTops.empty() ? 1 : groundTops[0] + 1, 0});
    hips.AddComponent<SphereCollider>();
    hips.AddComponent<Rigidbody>().setIsKinematic(true);
    return {};
  }
};

class OutOfWorld : public ::testing::Test {
 protected:
  Engine e;
  FallLevel* level = nullptr;
  std::vector<std::string> logs;

  void SetUp() override {
    e.logListeners.push_back([this](LogLevel, const std::string& m) { logs.push_back(m); });
    e.AddSystem<PhysicsWorld>();
    auto source = std::make_unique<FallLevel>();
    // Taken before the move; the engine owns the level from then on, and tests reach its settings
    // and build count through this pointer.
    level = source.get();
    e.SetSceneSource(std::move(source));
    ASSERT_TRUE(e.LoadSceneNow("boot"));
    // The start-up scene's persistent object: the game manager (not started,
    // so it loads no level itself) and the safety net beside it.
    auto& go = e.CreateObject("GameManager");
    go.AddComponent<GameManager>().setEnabled(false);
    go.AddComponent<OutOfWorldGuard>();
  }
  void Start() {
    ASSERT_TRUE(e.LoadSceneNow("level001"));
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(1.0 / 60);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // Looked up afresh at each call, because a reload replaces the ragdoll and a kept reference
  // would point at the old one.
  GameObject& Hips() { return *e.FindPath("Character/oldRagdoll/mixamorig:Hips"); }
  void HipsAt(float y) { Hips().transform().setPosition({0, y, 0}); }
  int Reloads() const {
    return static_cast<int>(std::count(logs.begin(), logs.end(), kReloadLine));
  }
};

// The floor is at 0, so the line is at -10 and -10.5 lies under it. 1.95 s is 117 frames and must
// not reload; six more make 2.05 s and must.
TEST_F(OutOfWorld, HipsUnderTheLineReloadTheLevelAfterTwoSecondsNotBefore) {
  Start();
  HipsAt(-10.5f);
  Seconds(1.95);
  EXPECT_EQ(level->builds, 1);
  Seconds(0.1);
  EXPECT_EQ(level->builds, 2);
  EXPECT_EQ(Reloads(), 1);
  EXPECT_EQ(Hips().transform().position().y, 1) << "a fresh ragdoll on its ground";
  // Longer than the 2 s limit, so a count that went on after the reload would show as a third
  // build.
  Seconds(3);
  EXPECT_EQ(level->builds, 2) << "the fresh one stands where it should";
}

// The hips spend 3 s under the line before the first check, but in two stretches of 1.5 s with a
// moment at -9 between them. Only an unbroken stretch counts, and 1.5 + 0.6 = 2.1 s of the second
// one is enough.
TEST_F(OutOfWorld, HipsThatComeBackInTimeStartTheCountAgain) {
  Start();
  HipsAt(-10.5f);
  Seconds(1.5);
  HipsAt(-9);
  Seconds(0.1);
  HipsAt(-10.5f);
  Seconds(1.5);
  EXPECT_EQ(level->builds, 1);
  EXPECT_EQ(Reloads(), 0);
  Seconds(0.6);
  EXPECT_EQ(Reloads(), 1);
}

// The lowest ground sets the line, whatever the order of the grounds: with tops at 0 and -3 it is
// at -13, so hips at -12.5 stay and hips at -13.5 reload.
TEST_F(OutOfWorld, OnlyAnActiveUnbrokenRagdollUnderTheLowestFloorCounts) {
  struct Case {
    const char* what;
    std::vector<float> groundTops;
    float hipsY;
    bool ragdollActive, broken;
    float timeScale;
    bool reloads;
  } cases[] = {
      {"under the line", {0}, -10.5f, true, false, 1, true},
      {"less than 10 m under the floor", {0}, -9.9f, true, false, 1, false},
      {"the pit floor is the floor", {0, -3}, -12.5f, true, false, 1, false},
      {"under the pit floor's line", {-3, 0}, -13.5f, true, false, 1, true},
      {"the ragdoll the switcher left off", {0}, -50, false, false, 1, false},
      {"a broken ragdoll: the win road is under way", {0}, -50, true, true, 1, false},
      {"no ground: no floor to measure from", {}, -50, true, false, 1, false},
      {"game time stands still", {0}, -50, true, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    level->groundTops = c.groundTops;
    level->ragdollActive = c.ragdollActive;
    // Each case counts its own reloads, so lines from the case before have to go.
    logs.clear();
    // Each case loads and starts at normal speed, whatever the one before left; its own time scale
    // comes only after the hips are placed.
    Time::setTimeScale(1);
    Start();
    GameObject& hips = *e.FindPath("Character/oldRagdoll/mixamorig:Hips");
    hips.transform().setPosition({0, c.hipsY, 0});
    e.FindPath("Character")->GetComponent<RagdollRef>()->isbreakerOnly = c.broken;
    Time::setTimeScale(c.timeScale);
    // Half a second past the limit, and too short for a second count of 2 s after a reload.
    Seconds(2.5);
    EXPECT_EQ(Reloads(), c.reloads ? 1 : 0);
  }
  // The time scale belongs to no single engine object here, so the last case's 0 is put back for
  // the tests that follow.
  Time::setTimeScale(1);
}

}  // namespace
