#include "tests/physics/physics_fixture.h"

namespace rf::testing {
namespace {

struct Landing {
  int frame = -1;  // the frame of the first touch of the ground
  Vector3 position;
  Quaternion rotation;
};

// A tilted box dropped on the ground at a view speed, in frames of 0.02 real seconds.
Landing DropAt(float speed) {
  Engine engine;
  engine.AddSystem<PhysicsWorld>();
  GameObject& ground = engine.CreateObject("ground");
  ground.transform().setPosition({0, -0.5f, 0});
  EXPECT_TRUE(ground.AddComponent<BoxCollider>().setSize({100, 1, 100}));
  GameObject& box = engine.CreateObject("box");
  box.transform().setPosition({0, 3, 0});
  box.transform().setRotation(Quaternion::Euler(20, 35, 10));
  EXPECT_TRUE(box.AddComponent<BoxCollider>().setSize({1, 0.5f, 2}));
  EXPECT_TRUE(box.AddComponent<Rigidbody>().setMass(2));
  auto& log = box.AddComponent<ContactLog>();
  engine.time().view.speed = speed;
  Landing l;
  for (int frame = 1; frame <= 2000 && l.frame < 0; ++frame) {
    engine.RunFrame(0.02);  // one fixed step a frame at full speed
    if (log.Count("collision") > 0) {
      l.frame = frame;
      l.position = box.transform().position();
      l.rotation = box.transform().rotation();
    }
  }
  return l;
}

TEST(SlowMotionDrop, LandsAfterTheFramesTimesTheSlowdownInTheSamePose) {
  const Landing full = DropAt(1);
  ASSERT_GT(full.frame, 0);
  for (float speed : {0.5f, 0.25f, 0.125f}) {
    SCOPED_TRACE("speed " + std::to_string(speed));
    const Landing slow = DropAt(speed);
    EXPECT_EQ(slow.frame, static_cast<int>(full.frame / speed));
    EXPECT_EQ(slow.position.x, full.position.x);
    EXPECT_EQ(slow.position.y, full.position.y);
    EXPECT_EQ(slow.position.z, full.position.z);
    EXPECT_EQ(slow.rotation.x, full.rotation.x);
    EXPECT_EQ(slow.rotation.y, full.rotation.y);
    EXPECT_EQ(slow.rotation.z, full.rotation.z);
    EXPECT_EQ(slow.rotation.w, full.rotation.w);
  }
}

struct Fall {
  uint64_t fixedSteps = 0;
  float heightBeforeSteps = 0, heightAfterSteps = 0;
};

// A ball falls for 10 frames; paused it holds for 20 and then takes `steps` steps,
// or it plays straight on for as many frames of one fixed step each.
Fall FallWithSteps(bool paused, int steps) {
  Engine engine;
  engine.AddSystem<PhysicsWorld>();
  GameObject& ball = engine.CreateObject("ball");
  ball.transform().setPosition({0, 10, 0});
  EXPECT_TRUE(ball.AddComponent<SphereCollider>().setRadius(0.5f));
  EXPECT_TRUE(ball.AddComponent<Rigidbody>().setMass(1));
  for (int i = 0; i < 10; ++i) engine.RunFrame(1.0 / 60);
  Fall f;
  if (paused) {
    engine.time().view.TogglePause();
    const float heldAt = ball.transform().position().y;
    for (int i = 0; i < 20; ++i) engine.RunFrame(1.0 / 60);
    EXPECT_EQ(ball.transform().position().y, heldAt);
  }
  f.heightBeforeSteps = ball.transform().position().y;
  for (int n = 0; n < steps; ++n) {
    engine.time().view.RequestStep();
    engine.RunFrame(paused ? 1.0 / 60 : 0.02);
  }
  f.fixedSteps = engine.time().fixedStepCount;
  f.heightAfterSteps = ball.transform().position().y;
  return f;
}

TEST(SlowMotionDrop, PausedBodyHoldsStillAndStepsOneFixedStepAtATime) {
  const Fall straight = FallWithSteps(false, 3);
  const Fall stepped = FallWithSteps(true, 3);
  EXPECT_EQ(stepped.heightBeforeSteps, straight.heightBeforeSteps);
  EXPECT_EQ(stepped.fixedSteps, straight.fixedSteps);
  EXPECT_EQ(stepped.heightAfterSteps, straight.heightAfterSteps);
  EXPECT_LT(stepped.heightAfterSteps, stepped.heightBeforeSteps);
}

}  // namespace
}  // namespace rf::testing
