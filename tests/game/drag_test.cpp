/*
 * Plays pointer input against a ragdoll and checks the picked part, the pull line, the force and
 * the pinning. Tests press, move or release through the input system and then run frames, because
 * the components respond as frames run. A pin weight of 0.55 is the resting value here, and 0.01
 * the limp one during a hold.
 */
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/ragdoll_fixture.h"

using namespace rf;
using rf::testing::RagdollLevel;

namespace {

constexpr const char* kHeadBone = "mixamorig:Head";

TEST_F(RagdollLevel, HoldingAPartDrawsTheLineAndDropsThePinning) {
  AddRagdoll();
  Vector2 head = ScreenOf(kHeadBone);
  input->Press(head);
  Frames(2);
  ASSERT_TRUE(picker->closestCollider);
  EXPECT_EQ(picker->closestCollider->gameObject().name, kHeadBone);
  EXPECT_FLOAT_EQ(picker->choosenRagdoll, 1);
  // Moves the pointer 200 pixels off the held part, so there is a distance to pull over.
  input->Move({head.x, head.y + 200});
  Frames(10);
  EXPECT_TRUE(fp->lineRenderer->enabled());
  EXPECT_FLOAT_EQ(puppet->pinWeight(), 0.01f);
  EXPECT_GT(fp->forceMagnitude, 0);
  input->Release();
  Frames(2);
  EXPECT_FALSE(fp->lineRenderer->enabled());
  EXPECT_FLOAT_EQ(puppet->pinWeight(), 0.55f);
  EXPECT_EQ(fp->forceMagnitude, 0);
}

TEST_F(RagdollLevel, BottomTenthOfTheScreenNeverPicks) {
  AddRagdoll();
  input->Press({640, 72});  // exactly 10 % of 720
  Frames(2);
  EXPECT_FALSE(picker->closestCollider);
  // The release gets a frame of its own, so the next press counts as a new one.
  input->Release();
  Frames(1);
  input->Press({640, 73});
  Frames(2);
  EXPECT_TRUE(picker->closestCollider) << "just above the bottom tenth picks";
}

TEST_F(RagdollLevel, PressOverAButtonDoesNotPick) {
  AddRagdoll();
  Vector2 head = ScreenOf(kHeadBone);
  auto& hud = e.CreateObject("HUD");
  hud.AddComponent<RectTransform>();
  hud.AddComponent<Canvas>();
  auto& btn = e.CreateObject("btn", &hud.transform());
  auto& rect = btn.AddComponent<RectTransform>();
  rect.sizeDelta = {400, 400};
  // Anchored to the corner of the canvas, so the head's screen position can serve as the anchored
  // position.
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.anchoredPosition = head;  // the pivot sits on the head
  btn.AddComponent<Image>();
  btn.AddComponent<Button>();
  input->Press(head);
  Frames(3);
  EXPECT_FALSE(picker->closestCollider);
  EXPECT_FLOAT_EQ(puppet->pinWeight(), 0.55f) << "no pin change while over the HUD";
}

TEST_F(RagdollLevel, FarPickPullsNothingButStillGoesLimp) {
  AddRagdoll();
  // A press 7 m to the side: the nearest part is picked but lies beyond 5 m.
  Vector3 far = camera->WorldToScreenPoint({7, 1, 0});
  input->Press({far.x, far.y});
  Frames(5);
  ASSERT_TRUE(picker->closestCollider);
  // From 5 m on there is neither line nor force, yet the pin weight below still drops.
  EXPECT_GE(picker->closestDistance, 5);
  EXPECT_FALSE(fp->lineRenderer->enabled());
  EXPECT_EQ(fp->forceMagnitude, 0);
  EXPECT_FLOAT_EQ(puppet->pinWeight(), 0.01f);
}

TEST_F(RagdollLevel, ReleaseAfterTheFirstWinLeavesTheRagdollLimp) {
  AddRagdoll();
  input->Press(ScreenOf(kHeadBone));
  Frames(3);
  // Set by hand during the hold. The release then leaves the weight at 0.01, where without a win
  // it goes back to 0.55.
  gm->isWin = true;
  input->Release();
  Frames(2);
  EXPECT_FLOAT_EQ(puppet->pinWeight(), 0.01f);
}

TEST_F(RagdollLevel, PointerFarOffScreenIsClampedForTheWorldPoint) {
  AddRagdoll();
  // Each axis is limited to 50000 either way and keeps its sign.
  input->Move({90000, -90000});
  Frames(1);
  EXPECT_EQ(fp->currentMousePosition.x, 50000);
  EXPECT_EQ(fp->currentMousePosition.y, -50000);
}

TEST_F(RagdollLevel, StandardSpringForceReplacesTheField) {
  AddRagdoll();
  // No frame has run yet, so the value must be in place once AddRagdoll returns.
  EXPECT_EQ(fp->springForce, 30);
}

}  // namespace
