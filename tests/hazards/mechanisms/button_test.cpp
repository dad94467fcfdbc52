// The press button: what presses it, how long the travel takes, and its events.
#include "game/hazards/mechanisms/button_press.h"
#include "tests/hazards/mechanisms/prop_world.h"

using namespace rf;
using rf::testing::PropWorld;

namespace {

class ButtonTest : public PropWorld {
 protected:
  buttonPress* button = nullptr;
  GameObject* door = nullptr;
  const Vector3 start{1, 2, 3};

  void SetUp() override {
    PropWorld::SetUp();
    // With 1/60 s frames the default travel of half a second is a whole 30 frames, so the tests
    // can check the frame before arrival and the arrival itself.
    frameSeconds = 1.0 / 60;
    GameObject& go = Box("Button", start, {1, 0.3f, 1});
    button = &go.AddComponent<buttonPress>();
    door = &e.CreateObject("Door");
    door->SetActive(false);
    // The door starts inactive and is the one event object, so an active door means that the
    // events have fired.
    e.CreateObject("Events").AddComponent<buttonEvents>().events = {door};
    Frames(1);
  }
  Vector3 Where() const { return button->transform().position(); }
};

TEST_F(ButtonTest, ARagdollHitSinksItInHalfASecondAndTheEventsComeAtOnce) {
  button->OnCollisionEnter(Hit("ragdoll"));
  EXPECT_TRUE(Logged("entered"));
  EXPECT_TRUE(door->activeSelf()) << "the events do not wait for the travel";
  EXPECT_TRUE(button->isButtonAlreadyPressed);
  Vector3 target = start - Vector3{0, 0.2f, 0};
  EXPECT_EQ(button->desiredPosition, target);
  Frames(29);
  EXPECT_GT(Where().y, target.y) << "still on the way after 29 frames";
  EXPECT_LT(Where().y, start.y);
  Frames(1);  // 30 frames of 1/60 s: 0.5 s
  EXPECT_EQ(Where(), target);
  Frames(10);
  EXPECT_EQ(Where(), target) << "and it stays there";
}

TEST_F(ButtonTest, OnlyTheFirstRagdollHitPresses) {
  button->OnCollisionEnter(Hit("breaker"));
  EXPECT_FALSE(button->isButtonAlreadyPressed) << "a body that is not the ragdoll";
  EXPECT_FALSE(door->activeSelf());
  button->OnCollisionEnter(Hit("ragdoll"));
  Frames(40);
  // The door is closed and the log emptied after the first press, so that a second press would
  // show in either one.
  door->SetActive(false);
  logs.clear();
  button->OnCollisionEnter(Hit("ragdoll"));
  Frames(40);
  EXPECT_FALSE(Logged("entered"));
  EXPECT_FALSE(door->activeSelf());
  // A sink counted from the pressed position would end at y = 1.6 instead of 1.8.
  EXPECT_EQ(Where(), (start - Vector3{0, 0.2f, 0})) << "no second sink";
}

TEST_F(ButtonTest, TravelTimeIsOneOverMoveSpeedAlongEveryAxis) {
  button->moveSpeed = 4;
  button->desiredXvalue = 1;
  button->desiredZvalue = -1;
  button->OnCollisionEnter(Hit("ragdoll"));
  // At speed 4 the travel takes 1/4 s, 15 frames, however far it goes. The offsets are subtracted,
  // so a desired z of -1 moves the button from z = 3 to 4.
  Frames(15);  // 0.25 s
  EXPECT_EQ(Where(), (start - Vector3{1, 0.2f, -1}));
}

TEST_F(ButtonTest, ARagdollBodyLandingOnItPressesIt) {
  // Here the contact comes from the simulation and not from Hit. Between the two boxes is a gap of
  // 1.5 - 0.15 - 0.15 = 1.2 m, about half a second of fall under Earth gravity.
  GameObject& part = Box("Part", start + Vector3{0, 1.5f, 0}, {0.3f, 0.3f, 0.3f});
  part.tag = "ragdoll";
  Body(part);
  Seconds(1);
  EXPECT_TRUE(button->isButtonAlreadyPressed);
  EXPECT_TRUE(door->activeSelf());
}

TEST_F(ButtonTest, WithoutEventsAPressStillSinks) {
  Destroy(e.FindObjectOfType<buttonEvents>());
  Frames(1);
  button->OnCollisionEnter(Hit("ragdoll"));
  // One frame more than the 30 that the travel needs.
  Frames(31);
  EXPECT_EQ(Where(), (start - Vector3{0, 0.2f, 0}));
}

}  // namespace
