/*
 * Drives the tutorial hint from its stored state to its end. TutorialController reads an integer
 * under tutorialKey and hides its parent object when that is 1; complete_Tutorial hides it too,
 * enables the ball's swipe, lets the tower fall and stores 1. TutorialByPress adds the way a
 * player gets there: PlayAreaPress calls that operation by name when a press lands outside the
 * HUD. Input is set before the frame that should see it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/game_api.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/screen_movers.h"
#include "game/hud/play_area_press.h"
#include "game/hud/shop_manager.h"
#include "game/hud/tutorial_controller.h"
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
    // Inactive until its fields are set, because the controller may read the key as soon as it
    // wakes.
    GameObject& hint = w.Dormant("hint", overlay);
    tutorial = &hint.AddComponent<TutorialController>();
    tutorial->tutorialKey = kKey;
    tutorial->ball = ball;
    tutorial->level12Tower = tower;
    hint.SetActive(true);
  }
};

TEST_F(Tutorial, OnlyAStoredOneHidesTheOverlayBeforeItsFirstFrame) {
  // 2 and -1 are stored but are not 1, so the overlay has to stay for them as for an absent key.
  const std::optional<int> stored[] = {std::nullopt, 0, 1, 2, -1};
  for (std::optional<int> s : stored) {
    PlayerPrefs::DeleteKey(kKey);
    if (s) PlayerPrefs::SetInt(kKey, *s);
    Build();
    EXPECT_EQ(tutorial->Tutorial_state(), s.value_or(0));
    w.Frames(1);
    // An empty optional is unequal to 1, so this expects a visible overlay when nothing is stored.
    EXPECT_EQ(overlay->activeSelf(), s != 1) << "stored " << (s ? std::to_string(*s) : "nothing");
    Destroy(overlay);
    w.Frames(1);
  }
}

TEST_F(Tutorial, WritingTheStatePropertyStoresNothing) {
  Build();
  // SetField reports success, yet the getter still answers from the preferences, here with the
  // default 0.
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
  // The swipe and both bodies start opposite to the state expected later, so each check needs a
  // real change.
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
  // No ball or tower this time: the stored 1 alone has to hide the overlay.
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

// The hint ended by a press on the play area, beside a HUD button in the
// lower-left corner; the hint's own box is no ray-cast target.
struct TutorialByPress : Tutorial {
  GameObject* hudButton = nullptr;
  // Place makes boxes of 100 x 100, so the button covers 0 to 100 on both axes and the hint 590 to
  // 690 by 550 to 650; the play area point lies in neither.
  Vector2 hintCentre{640, 600}, buttonCentre{50, 50}, playArea{900, 300};

  void SetUp() override {
    GameObject& canvas = w.engine.CreateObject("HUD");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    hudButton = &w.engine.CreateObject("retryBtn", &canvas.transform());
    Place(*hudButton, buttonCentre);
    hudButton->AddComponent<Image>();
    Build();
    Place(*overlay, hintCentre);
    overlay->AddComponent<Image>().raycastTarget = false;
    auto& press = tutorial->gameObject().AddComponent<PlayAreaPress>();
    press.target = tutorial;
    press.op = "complete_Tutorial";
    w.Frames(1);
  }
  static void Place(GameObject& go, Vector2 centre) {
    auto& rt = go.AddComponent<RectTransform>();
    // Both anchors sit at the parent's lower-left corner, so anchoredPosition counts from there
    // and the size does not stretch.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.anchoredPosition = centre;
    rt.sizeDelta = {100, 100};
  }
  void Press(Vector2 at) {
    w.input->Move(at);
    w.input->Press(at);
    w.Frames(1);
  }
};

TEST_F(TutorialByPress, APressOnTheHUDLeavesTheHintAndAPressOnThePlayAreaEndsIt) {
  Press(buttonCentre);
  // Without a release the later press would be no new one.
  w.input->Release();
  w.Frames(3);
  EXPECT_TRUE(overlay->activeSelf()) << "a HUD button took that press";
  EXPECT_FALSE(PlayerPrefs::HasKey(kKey));

  Press(playArea);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(kKey), 1);
}

TEST_F(TutorialByPress, ThePressOnTheHintItselfEndsItAndIsNoHUDPress) {
  w.input->Move(hintCentre);
  w.Frames(1);
  EXPECT_FALSE(ShopManager::IsPointerOverUIObject()) << "the drag must see the play area";
  EXPECT_TRUE(overlay->activeSelf()) << "hovering is no press";
  w.input->Press(hintCentre);
  w.Frames(1);
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(TutorialByPress, AGoneTargetIsReportedWithItsObject) {
  GameObject& other = w.engine.CreateObject("presser");
  auto& press = other.AddComponent<PlayAreaPress>();
  GameObject& gone = w.engine.CreateObject("gone");
  // The fixture's own PlayAreaPress sees the same press and ends its hint without logging, so the
  // single message belongs to this one.
  press.target = &gone.AddComponent<TutorialController>();
  press.op = "complete_Tutorial";
  Destroy(&gone);
  w.Frames(1);
  w.logs.clear();
  Press(playArea);
  ASSERT_EQ(w.logs.size(), 1u);
  EXPECT_NE(w.logs[0].find("presser"), std::string::npos);
  EXPECT_NE(w.logs[0].find("complete_Tutorial"), std::string::npos);
}

TEST(TutorialAlone, AControllerWithoutAParentHidesItsOwnObjectAndSaysSo) {
  World w;
  PlayerPrefs::SetInt(kKey, 1);
  GameObject& lone = w.Dormant("lone");
  // A stored 1 asks for the parent to be hidden; with none, the controller takes its own object
  // and leaves one message.
  lone.AddComponent<TutorialController>().tutorialKey = kKey;
  lone.SetActive(true);
  w.Frames(1);
  EXPECT_FALSE(lone.activeSelf());
  ASSERT_EQ(w.logs.size(), 1u);
  EXPECT_NE(w.logs[0].find("lone"), std::string::npos);
}

}  // namespace
