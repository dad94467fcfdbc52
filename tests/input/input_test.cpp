/*
 * Drives the input system through an engine one frame at a time and reads the results back through
 * the static Input calls. Events such as Press, Move, KeyDown or TouchDown are queued on the
 * system and show in those reads after the next Frame(), so the tests alternate between queueing
 * and running a frame. The last two tests use no fixture: one reads Input from an engine without
 * an input system, the other turns key names into codes and back.
 */
#include <gtest/gtest.h>

#include "engine/input/input_system.h"

namespace rf {
namespace {

class InputTest : public ::testing::Test {
 protected:
  // The easing checks below depend on this step of 1/60 second.
  void Frame() { engine_.RunFrame(1.0 / 60); }
  Engine engine_;
  // Must stay below engine_: members are initialized in declaration order, and this one calls into
  // the engine.
  InputSystem& input_ = engine_.AddSystem<InputSystem>();
};

TEST_F(InputTest, PressAndReleaseAreSeenInTheirOwnFrames) {
  input_.Press({100, 200});
  // Both events arrive before one frame, yet the release is held back a frame, so a very short tap
  // still shows as down and then as up.
  input_.Release();
  EXPECT_FALSE(Input::GetMouseButton(0));  // nothing before the next frame start
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, HeldAcrossFramesWhileTheFingerMoves) {
  input_.Press({10, 10});
  Frame();
  for (int i = 1; i <= 3; ++i) {
    input_.Move({10.0f + i * 5, 10});
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 10.0f + i * 5);
  }
  EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, KeysDriveTheAxesWithEasing) {
  input_.KeyDown(KeyCode::D);
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60, 1e-5f);
  // At 3/60 a frame, 31 frames would add up to 1.55, so the exact 1 below also proves the upper
  // limit.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
  input_.KeyUp(KeyCode::D);
  input_.KeyDown(KeyCode::LeftArrow);  // a reversal starts again from 0
  Frame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0f / 60, 1e-5f);
  input_.KeyDown(KeyCode::W);
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
  EXPECT_EQ(Input::GetAxis("Sideways"), 0);
}

TEST_F(InputTest, OppositeKeysCancel) {
  input_.KeyDown(KeyCode::A);
  Frame();
  input_.KeyDown(KeyCode::RightArrow);
  Frame();
  // A counts as -1 and RightArrow as +1, although they belong to different key pairs.
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
}

TEST_F(InputTest, KeyDownLastsOneFrame) {
  input_.KeyDown(KeyCode::Escape);
  input_.KeyDown(KeyCode::Escape);  // a repeat changes nothing
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::anyKey());
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
  input_.TouchDown(7, {50, 60});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  input_.TouchMove(7, {55, 70});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 10));
  input_.TouchUp(7);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The ended touch stays listed for one frame and is dropped by this one.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TwoFingersAreSeparate) {
  input_.TouchDown(1, {10, 10});
  input_.TouchDown(2, {20, 20});
  input_.TouchUp(1);  // waits a frame: finger 1 already changed
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // Finger 2 has no queued change, so holding back finger 1's release doesn't delay it.
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
}

TEST(InputWithoutSystem, ReadsAsUntouched) {
  Engine e;
  e.RunFrame(1.0 / 60);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3::zero());
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST(KeyNames, ReadBackForScenarios) {
  for (const char* name : {"Escape", "A", "Z", "Alpha0", "F12", "LeftArrow"}) {
    auto k = KeyCodeFromName(name);
    // Stops before *k is read when the name is unknown.
    ASSERT_TRUE(k) << name;
    EXPECT_STREQ(KeyCodeName(*k), name);
  }
  EXPECT_FALSE(KeyCodeFromName("Hyper"));
}

}  // namespace
}  // namespace rf
