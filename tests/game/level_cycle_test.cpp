/*
 * Plays the level cycle from start-up through wins, the rating panel, the wrap and a failed load,
 * by calling the game manager and stepping frames. The tests compare the stored index and number,
 * the active scene, the panels and the log lines. An advance changes the stored index first and
 * the scene follows within a few frames, hence the short Frames calls before a scene name is read.
 * Before a win the tests let 2.1 s pass, because the latches that block a repeated advance are
 * cleared 2 s into a level.
 */
#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "tests/game/level_cycle_fixture.h"

using namespace rf;
using rf::testing::LevelCycle;

namespace {

// With no stored keys the index reads as 0 and the number as 1, and index 0 gets the old ragdoll.
TEST_F(LevelCycle, FirstLaunchOnAnEmptyStore) {
  Boot();
  EXPECT_EQ(e.GetActiveScene().name, "level001");
  EXPECT_EQ(Caption(), "Level 1");
  EXPECT_FALSE(PlayerPrefs::HasKey("CurrentLevel")) << "nothing is written before a setter runs";
  EXPECT_EQ(LevelManager::instance->levelManager.get(), gm->levelManager.get());
  EXPECT_EQ(Count("Current Level=0"), 1);
  EXPECT_TRUE(e.FindPath("Level/oldRagdoll")->activeSelf());
  EXPECT_FALSE(e.FindPath("Level/newRagdoll")->activeSelf());
  EXPECT_FALSE(loadingPanel->activeSelf()) << "the level's LevelManager lifts the overlay";
}

TEST_F(LevelCycle, AStartSceneOutsideTheCycleIsNotCoveredByTheLoadingOverlay) {
  startScene = "sandbox";
  Boot();
  EXPECT_EQ(e.GetActiveScene().name, "sandbox");
  EXPECT_FALSE(loadingPanel->activeSelf()) << "nothing in the sandbox would ever lift it";
  EXPECT_EQ(Caption(), "") << "no level number over the scene's own title";
  EXPECT_FALSE(PlayerPrefs::HasKey("CurrentLevel"));
}

// Each delay is checked from both sides. Counted from the win, the level screen is off at 1.45 s
// and on at 1.55 s, the load line is missing at 2.95 s and there at 3.05 s, and the index is 0 at
// 4.75 s and 1 at 4.9 s, around 3 + 1.8 = 4.8 s.
TEST_F(LevelCycle, TheRoadFromAWinToTheNextLevel) {
  Boot();
  Seconds(2.1);  // the latches are cleared two seconds into the level
  EXPECT_EQ(Count("Loaded after 2 seconds....."), 1);
  gm->Win();
  EXPECT_TRUE(gm->isWin);
  EXPECT_TRUE(gm->IsInvoking("VibRun"));
  Seconds(1.45);
  EXPECT_FALSE(levelScreen->activeSelf());
  Seconds(0.1);
  ASSERT_TRUE(levelScreen->activeSelf()) << "confetti and the level screen at 1.5 s";
  GameObject* cam = e.FindWithTag("MainCamera");
  // Stops the test here if the confetti is not under the camera, since the next line takes child
  // 0.
  ASSERT_EQ(cam->transform().childCount(), 1);
  Transform* confetti = cam->transform().GetChild(0);
  EXPECT_TRUE(confetti->gameObject().activeSelf());
  EXPECT_NEAR(confetti->localPosition().x, 0, 1e-4);
  EXPECT_NEAR(confetti->localPosition().y, 1.2, 1e-4);
  EXPECT_NEAR(confetti->localPosition().z, 3, 1e-4);
  Seconds(1.4);
  EXPECT_EQ(Count("Load Next Scene"), 0);
  Seconds(0.1);
  EXPECT_EQ(Count("Load Next Scene"), 1) << "nextLevel at 3 s goes straight to NewLoadScene";
  Seconds(1.7);
  EXPECT_EQ(GameManager::currentLevel(), 0);
  Seconds(0.15);
  EXPECT_EQ(GameManager::currentLevel(), 1) << "GoToNextLevel2 1.8 s later";
  // The index counts from 0 and wraps, while the number counts from 1 and goes on; both move in
  // the same step.
  EXPECT_EQ(GameManager::currentLevelText(), 2);
  EXPECT_EQ(Caption(), "Level 2");
  Frames(3);
  EXPECT_EQ(e.GetActiveScene().name, "level002");
}

TEST_F(LevelCycle, TwoWinsWithinThreeSecondsMoveOnOnce) {
  Boot();
  Seconds(2.1);
  gm->Win();
  Seconds(1);
  // With the flag down again, isWin cannot be what holds the second win back.
  gm->isWin = false;  // as every caller of Win does
  gm->Win();
  // A second road would end 1 + 4.8 = 5.8 s after the first win; the test watches until 7 s, so a
  // double advance would show.
  Seconds(6);
  EXPECT_EQ(Count("Load Next Scene"), 1);
  EXPECT_EQ(GameManager::currentLevel(), 1);
}

TEST_F(LevelCycle, TenthLevelShowsTheRatePanelOnceThenMovesStraightOn) {
  // Index 9 with number 10 is the tenth level.
  Boot(9, 10);
  Seconds(2.1);
  gm->Win();
  Seconds(3.1);
  EXPECT_TRUE(rateUsPanel->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("RatedLevel"), 1);
  EXPECT_EQ(Count("Load Next Scene"), 0) << "no interstitial on the tenth level";
  EXPECT_EQ(GameManager::currentLevel(), 9) << "the panel's buttons move on";
  gm->GoToNextLevel();
  Frames(3);
  EXPECT_EQ(e.GetActiveScene().name, "level011");

  // A later pass of the cycle: straight on, no panel, no analytics road.
  rateUsPanel->SetActive(false);
  // Back to the tenth level with RatedLevel already stored as 1, which is what keeps the panel
  // away this time.
  GameManager::setCurrentLevel(9);
  gm->reloadLevel();
  Seconds(2.1);
  gm->Win();
  Seconds(3.1);
  EXPECT_FALSE(rateUsPanel->activeSelf());
  // Reached by 3.1 s rather than 4.8 s, and without the load line: this road skips NewLoadScene
  // and its 1.8 s wait.
  EXPECT_EQ(GameManager::currentLevel(), 10);
  EXPECT_EQ(Count("Load Next Scene"), 0);
}

TEST_F(LevelCycle, TheLastLevelWrapsToTheFirstAndTheCaptionGoesOn) {
  // Index 50 is the last of the 51 levels, so the next index is 0 while the caption goes from 51
  // to 52.
  Boot(50, 51);
  EXPECT_EQ(e.GetActiveScene().name, "level051");
  EXPECT_TRUE(e.FindPath("Level/newRagdoll")->activeSelf());
  Seconds(2.1);
  gm->Win();
  Seconds(5);
  EXPECT_EQ(GameManager::currentLevel(), 0);
  EXPECT_EQ(Caption(), "Level 52");
  Frames(3);
  EXPECT_EQ(e.GetActiveScene().name, "level001");
}

TEST_F(LevelCycle, NewLoadSceneTwiceSchedulesOneAdvance) {
  Boot();
  Seconds(2.1);
  gm->NewLoadScene();
  gm->NewLoadScene();
  EXPECT_EQ(Count("Load Next Scene"), 1);
  Seconds(2);
  EXPECT_EQ(GameManager::currentLevel(), 1);
  // The advance came at 1.8 s, so the new level is about 0.2 s old and its clearing at 2 s is
  // still to come.
  gm->GoToNextLevel2();  // before the new level clears the latch
  EXPECT_EQ(GameManager::currentLevel(), 1);
}

// The setter keeps the remainder by 52, though the cycle has only 51 levels, so 51 can be stored
// and must be read as 0. The remainder keeps the sign: -53 is stored as -1, and that reads as 0
// too.
TEST_F(LevelCycle, StoredIndexIsKeptModulo52AndSwitcherPicksByIndex) {
  struct Case {
    int set, stored, read;  // read: as the level cycle takes it
  };
  for (Case c : {Case{53, 1, 1}, Case{-53, -1, 0}, Case{51, 51, 0}, Case{104, 0, 0}}) {
    GameManager::setCurrentLevel(c.set);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), c.stored) << c.set;
    EXPECT_EQ(GameManager::currentLevel(), c.read) << c.set;
  }
  for (auto [index, name] : {std::pair{0, "level001"}, {9, "level010"}, {50, "level051"}})
    EXPECT_EQ(GameManager::LevelSceneName(index), name);
  Boot(10, 11);
  EXPECT_TRUE(e.FindPath("Level/newRagdoll")->activeSelf()) << "index 10: the new ragdoll";
  EXPECT_FALSE(e.FindPath("Level/oldRagdoll")->activeSelf());
}

TEST_F(LevelCycle, ConfettiWithoutACameraIsAnErrorAndTheRoadGoesOn) {
  Boot();
  Seconds(2.1);
  // The camera goes before the win, so it is missing when the confetti is due at 1.5 s.
  Destroy(e.FindWithTag("MainCamera"));
  gm->Win();
  Seconds(1.6);
  EXPECT_EQ(Count("MainCamera not found!"), 1);
  EXPECT_TRUE(levelScreen->activeSelf());
  // 1.6 + 3.4 = 5 s, just past the 4.8 s at which the index moves.
  Seconds(3.4);
  EXPECT_EQ(GameManager::currentLevel(), 1);
}

TEST_F(LevelCycle, EscapeOpensAndClosesTheSettingsWindow) {
  auto& input = e.AddSystem<InputSystem>();
  Boot();
  auto& window = e.CreateObject("settingsWindow");
  window.SetActive(false);
  gm->settingsWindow = &window;
  input.KeyDown(KeyCode::Escape);
  Frames(1);
  EXPECT_TRUE(window.activeSelf());
  // The key has to come up, with a frame to see it, before the next KeyDown counts as a new press.
  input.KeyUp(KeyCode::Escape);
  Frames(1);
  input.KeyDown(KeyCode::Escape);
  Frames(1);
  EXPECT_FALSE(window.activeSelf());
}

TEST_F(LevelCycle, ALevelThatFailsToLoadOffersRetryAndSkip) {
  // Only level002 fails, so Boot still gets level001 and the failure comes with the advance.
  source->broken = "level002";
  Boot();
  gm->GoToNextLevel();
  Frames(3);
  EXPECT_TRUE(loadErrorPanel->activeSelf());
  EXPECT_EQ(e.GetActiveScene().name, "level001") << "the old level stays on screen";
  EXPECT_EQ(GameManager::currentLevel(), 1) << "the stored index is kept";
  source->broken.clear();
  // The failed advance has already stored index 1, so a retry is simply a reload of the stored
  // level.
  gm->reloadLevel();  // the panel's retry
  Frames(3);
  EXPECT_EQ(e.GetActiveScene().name, "level002");
  EXPECT_FALSE(loadErrorPanel->activeSelf());
}

}  // namespace
