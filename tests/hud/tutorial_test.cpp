#include <gtest/gtest.h>

#include <optional>

#include "engine/core/game_api.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"
#include "game/tutorial_controller.h"
#include "ragdoll/screen_movers.h"
#include "tests/hud/hud_world.h"

using namespace rf;
using hud_testing::World;

namespace {

constexpr const char* kKey = "tutorial_level001";

// The overlay root with the controller one level below it, as level001 has it.
struct Tutorial : ::testing::Test {
  World w;
  GameObject* overlay = nullptr;
  TutorialController* tutorial = nullptr;

  void Build(GameObject* ball = nullptr, GameObject* tower = nullptr) {
    overlay = &w.engine.CreateObject("TutorialOverlay");
    GameObject& hint = w.Dormant("hint", overlay);
    tutorial = &hint.AddComponent<TutorialController>();
    tutorial->tutorialKey = kKey;
    tutorial->ball = ball;
    tutorial->level12Tower = tower;
    hint.SetActive(true);
  }
};

TEST_F(Tutorial, OnlyAStoredOneHidesTheOverlayBeforeItsFirstFrame) {
  const std::optional<int> stored[] = {std::nullopt, 0, 1, 2, -1};
  for (std::optional<int> s : stored) {
    PlayerPrefs::DeleteKey(kKey);
    if (s) PlayerPrefs::SetInt(kKey, *s);
    Build();
    EXPECT_EQ(tutorial->Tutorial_state(), s.value_or(0));
    w.Frames(1);
    EXPECT_EQ(overlay->activeSelf(), s != 1) << "stored " << (s ? std::to_string(*s) : "nothing");
    Destroy(overlay);
    w.Frames(1);
  }
}

TEST_F(Tutorial, WritingTheStatePropertyStoresNothing) {
  Build();
  ASSERT_TRUE(SetField(*tutorial, "Tutorial_state", 1, nullptr));
  EXPECT_FALSE(PlayerPrefs::HasKey(kKey));
  EXPECT_EQ(tutorial->Tutorial_state(), 0);
}

TEST_F(Tutorial, CompletingStartsTheBallAndDropsTheTowerAndRemembersIt) {
  GameObject& ball = w.engine.CreateObject("ball");
  ball.AddComponent<SphereCollider>();
  auto& ballBody = ball.AddComponent<Rigidbody>();
  auto& swipe = ball.AddComponent<swipeScreen>();
  swipe.setEnabled(false);
  ballBody.setIsKinematic(false);
  GameObject& tower = w.engine.CreateObject("level12Tower");
  tower.AddComponent<BoxCollider>();
  auto& towerBody = tower.AddComponent<Rigidbody>();
  towerBody.setIsKinematic(true);
  Build(&ball, &tower);
  w.Frames(2);
  ASSERT_TRUE(overlay->activeSelf());

  tutorial->complete_Tutorial();
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_TRUE(swipe.enabled());
  EXPECT_TRUE(ballBody.isKinematic()) << "the swipe carries the ball first";
  EXPECT_FALSE(towerBody.isKinematic());
  EXPECT_EQ(PlayerPrefs::GetInt(kKey), 1);

  // The next visit of the level: the hint stays away.
  Destroy(overlay);
  w.Frames(1);
  Build();
  w.Frames(1);
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(Tutorial, CompletingWithoutBallOrTowerOnlyHides) {
  Build();
  w.Frames(1);
  tutorial->complete_Tutorial();
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_TRUE(w.logs.empty());
}

TEST(TutorialAlone, AControllerWithoutAParentHidesItsOwnObjectAndSaysSo) {
  World w;
  PlayerPrefs::SetInt(kKey, 1);
  GameObject& lone = w.Dormant("lone");
  lone.AddComponent<TutorialController>().tutorialKey = kKey;
  lone.SetActive(true);
  w.Frames(1);
  EXPECT_FALSE(lone.activeSelf());
  ASSERT_EQ(w.logs.size(), 1u);
  EXPECT_NE(w.logs[0].find("lone"), std::string::npos);
}

}  // namespace
