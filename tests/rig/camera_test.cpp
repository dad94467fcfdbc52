/*
 * Checks the level camera in two layers: the plain functions of camera_math against tables of
 * numbers, then the components, run frame by frame in a headless World. Where a component reads
 * its fields on waking, the test builds a Dormant object, fills the fields and then calls
 * SetActive(true). Static members of GameManager connect the camera parts with the game: the tests
 * look for the registered shake and camera there, and the one test that sets its instance has to
 * reset it, since statics outlive a World.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_api.h"
#include "game/camera/camera_bounds.h"
#include "game/camera/camera_follow.h"
#include "game/camera/camera_fov.h"
#include "game/camera/camera_math.h"
#include "game/camera/camera_shake.h"
#include "game/flow/game_manager.h"
#include "tests/rig/rig_world.h"

using namespace rf;
using rig_testing::World;

namespace {

// ---------------------------------------------------------------- the numbers

TEST(CameraMath, FollowGoalAppliesOffsetsThenClamps) {
  using camera_math::FollowLimits;
  // The limits are filled by position: x offset, y offset, height clamp, upper x bound, lower x
  // bound. A height clamp of 0 leaves the height free, as the first case shows with 3 + 0.5 = 3.5.
  // The x clamp is off when both bounds are 0, but one bound of 0 beside a -3 is a real bound.
  struct Case {
    const char* what;
    Vector3 camera, target;
    FollowLimits limits;
    // The goal's z is the camera's own. Offsets go in before the clamps: target 1 plus offset 2 is
    // 3, cut to the upper bound 2.5. With the inverted bounds, -5 lies under the lower bound 2 and
    // gives 2, and the upper bound -2 is not applied to that result afterwards.
    Vector3 goal;
  } cases[] = {
      {"no clamps: target plus offsets at the camera's z",
       {0, 1, -10},
       {2, 3, 0},
       {1, 0.5f},
       {3, 3.5f, -10}},
      {"height clamp, target drops: stays at its height",
       {0, 2, -10},
       {0, -4, 0},
       {0, 0, 5},
       {0, 2, -10}},
      {"height clamp, target rises past 5: stops at 5",
       {0, 2, -10},
       {0, 9, 0},
       {0, 0, 5},
       {0, 5, -10}},
      {"height clamp, inside: follows", {0, 2, -10}, {0, 3, 0}, {0, 0, 5}, {0, 3, -10}},
      {"camera above the clamp, target below it: its own height",
       {0, 7, -10},
       {0, 1, 0},
       {0, 0, 5},
       {0, 7, -10}},
      {"camera above the clamp, target above it: the clamp",
       {0, 7, -10},
       {0, 9, 0},
       {0, 0, 5},
       {0, 5, -10}},
      {"x clamp with one bound 0 is on: right end",
       {0, 0, -10},
       {4, 0, 0},
       {0, 0, 0, 0, -3},
       {0, 0, -10}},
      {"x clamp with one bound 0 is on: left end",
       {0, 0, -10},
       {-8, 0, 0},
       {0, 0, 0, 0, -3},
       {-3, 0, -10}},
      {"x clamp inside", {0, 0, -10}, {-1.5f, 0, 0}, {0, 0, 0, 0, -3}, {-1.5f, 0, -10}},
      {"offset pushed past the x clamp",
       {0, 0, -10},
       {1, 0, 0},
       {2, 0, 0, 2.5f, -2.5f},
       {2.5f, 0, -10}},
      {"inverted x bounds: lower bound tested first",
       {0, 0, -10},
       {-5, 0, 0},
       {0, 0, 0, -2, 2},
       {2, 0, -10}},
  };
  for (const Case& c : cases) {
    // With a height clamp set, the camera's present height is the floor for a target below it,
    // even when the camera stands above the clamp: camera 7, target 1 and clamp 5 give 7. A target
    // of 9 gives 5, so the clamp can bring such a camera down.
    Vector3 g = camera_math::FollowGoal(c.camera, c.target, c.limits);
    EXPECT_FLOAT_EQ(g.x, c.goal.x) << c.what;
    EXPECT_FLOAT_EQ(g.y, c.goal.y) << c.what;
    EXPECT_FLOAT_EQ(g.z, c.goal.z) << c.what;
  }
}

// The fraction moved is speed times seconds, held between 0 and 1. Speed 5 over 0.02 s is 0.1, so
// x covers 1 of 10 and y 0.4 of 4. Speed 100 would be 2 and is cut to 1, which lands on the goal
// without overshooting; a negative speed is cut to 0 and does not back away.
TEST(CameraMath, FollowStepMovesAFractionAndSnapsAtFullRate) {
  Vector3 from{0, 0, -10}, goal{10, 4, -10};
  Vector3 tenth = camera_math::FollowStep(from, goal, 5, 0.02f);
  EXPECT_FLOAT_EQ(tenth.x, 1);
  EXPECT_FLOAT_EQ(tenth.y, 0.4f);
  EXPECT_EQ(tenth.z, -10);
  EXPECT_EQ(camera_math::FollowStep(from, goal, 100, 0.02f), goal);
  EXPECT_EQ(camera_math::FollowStep(from, goal, -1, 0.02f), from);
}

// The angle runs linearly between the two end heights and is held at the end angles outside them.
// Height 1600 is halfway from 1280 to 1920, so it gives 60 + 0.5 x 20 = 70, while 1000 and 0 stay
// at 60 and 2400 stays at 80.
TEST(CameraMath, FieldOfViewFitsTheScreenHeightBetweenTheEnds) {
  struct Case {
    float h, fov;
  } cases[] = {{1000, 60}, {1280, 60}, {1600, 70}, {1920, 80}, {2400, 80}, {0, 60}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(camera_math::FitFieldOfView(c.h, 1280, 1920, 60, 80), c.fov) << c.h;
  // The angle at the smaller height may be the larger one: 80 + 0.5 x (60 - 80) = 70.
  EXPECT_FLOAT_EQ(camera_math::FitFieldOfView(1600, 1280, 1920, 80, 60), 70) << "a falling range";
}

TEST(CameraMath, VisibleBoundsAtADistance) {
  struct Case {
    float distance, fov, w, h, cameraY;
    // The field of view is the vertical one: half height is distance x tan(fov / 2), so 10 m at 90
    // degrees gives 10. Half width is that times w / h, here 10 x 1280 / 720 = 17.78. Top adds the
    // camera's height, 2.5 + 10 = 12.5. At distance 0 the view shrinks to a point and top is the
    // camera's height alone.
    float halfHeight, halfWidth, top;
  } cases[] = {
      {10, 90, 1280, 720, 0, 10, 17.777779f, 10},
      {10, 90, 1280, 720, 2.5f, 10, 17.777779f, 12.5f},
      {5, 60, 1000, 1000, 1, 2.8867514f, 2.8867514f, 3.8867514f},
      {0, 60, 1920, 1080, -1, 0, 0, -1},
  };
  for (const Case& c : cases) {
    camera_math::ViewBounds b = camera_math::VisibleBounds(c.distance, c.fov, c.w, c.h, c.cameraY);
    EXPECT_NEAR(b.halfHeight, c.halfHeight, 1e-5) << c.distance << " " << c.fov;
    EXPECT_NEAR(b.halfWidth, c.halfWidth, 1e-5);
    EXPECT_NEAR(b.top, c.top, 1e-5);
  }
}

// ---------------------------------------------------------------- the components

TEST(CameraFollowing, TheCameraNeverDropsBelowItsHeightAndStopsAtTheClamp) {
  World w;
  GameObject& target = w.Object("hips", {0, 2, 0});
  GameObject& cam = w.Dormant("Main Camera", {0, 2, -10});
  auto& follow = cam.AddComponent<cameraFollow>();
  follow.target = &target.transform();
  follow.clampHeight = 5;
  follow.followSpeed = 100;  // snaps every step
  cam.SetActive(true);
  // The target drops to -3, below the camera's 2: x is still followed to 1 while y holds.
  target.transform().setPosition({1, -3, 0});
  // Two frames, because the follower moves on the physics step and the first frame contains none;
  // after a single frame the camera would not have moved yet.
  w.Frames(2);
  EXPECT_EQ(cam.transform().position(), Vector3(1, 2, -10));
  target.transform().setPosition({1, 8, 0});
  w.Frames(2);
  EXPECT_EQ(cam.transform().position(), Vector3(1, 5, -10));
}

TEST(CameraFollowing, UnderTheCharacterTestTheSecondTargetIsFollowed) {
  World w;
  GameObject& gmObject = w.Dormant("GameManager");
  auto& gm = gmObject.AddComponent<GameManager>();
  // The manager's object stays inactive, so the test itself publishes it as the instance that the
  // follower looks up.
  GameManager::instance = &gm;
  GameObject& first = w.Object("first", {-5, 0, 0});
  GameObject& second = w.Object("second", {5, 0, 0});
  GameObject& cam = w.Dormant("Main Camera", {0, 0, -10});
  auto& follow = cam.AddComponent<cameraFollow>();
  follow.target = &first.transform();
  follow.target2 = &second.transform();
  follow.followSpeed = 100;
  cam.SetActive(true);
  w.Frames(2);  // the first physics step falls in the second frame
  // The second target ends up in the target field itself, so code reading target after the switch
  // sees the new one.
  EXPECT_EQ(follow.target.get(), &second.transform());
  EXPECT_EQ(cam.transform().position().x, 5);
  // The static outlives this World, and the next test depends on finding no manager.
  GameManager::instance.reset();
}

TEST(CameraFollowing, WithoutAGameManagerTheFirstTargetStays) {
  World w;
  GameObject& first = w.Object("first", {-5, 0, 0});
  GameObject& cam = w.Dormant("Main Camera", {0, 0, -10});
  auto& follow = cam.AddComponent<cameraFollow>();
  follow.target = &first.transform();
  cam.SetActive(true);
  w.Frames(2);
  EXPECT_EQ(follow.target.get(), &first.transform());
  // followSpeed keeps its default here, so only the direction is checked: the camera has left 0
  // towards the target at -5.
  EXPECT_LT(cam.transform().position().x, 0);
}

TEST(CameraFollowing, TheHipsReachingTheTriggerStopTheFollower) {
  World w;
  GameObject& cam = w.Object("Main Camera", {0, 0, -10});
  auto& follow = cam.AddComponent<cameraFollow>();
  GameObject& stop = w.Object("camStop", {0, 0, 0});
  auto& box = stop.AddComponent<BoxCollider>();
  box.setIsTrigger(true);
  ASSERT_TRUE(box.setSize({4, 1, 4}));
  stop.AddComponent<SetCamPosition>().originalCamPos = &cam;

  // Lets one part fall from 2 m into the trigger box, whose top is at y 0.5, during one second of
  // frames. The part is then destroyed and a frame run, so the next drop meets the trigger alone.
  auto drop = [&](const char* name, const char* tag) {
    GameObject& part = w.Object(name, {0, 2, 0});
    part.tag = tag;
    part.AddComponent<SphereCollider>();
    part.AddComponent<Rigidbody>();
    w.Frames(60);
    Destroy(&part);
    w.Frames(1);
  };
  // Both the name and the tag have to match, so two drops get one of them wrong. The matching part
  // comes last: once the follower is off, the other drops could no longer show that they leave it
  // on.
  drop("mixamorig:Spine", "ragdoll");
  EXPECT_TRUE(follow.enabled()) << "another bone";
  drop("mixamorig:Hips", "Untagged");
  EXPECT_TRUE(follow.enabled()) << "hips of something that is not the ragdoll";
  drop("mixamorig:Hips", "ragdoll");
  EXPECT_FALSE(follow.enabled());
}

struct Shake : ::testing::Test {
  // Declared before cam, whose initialiser already uses it; members are built in the order of
  // declaration.
  World w;
  GameObject& cam = w.Dormant("Main Camera", {1, 2, -10});
  cameraShake* shake = nullptr;
  // Has to be called first in a test, as shake is null until then. The enabled flag is set before
  // the object wakes, because starting enabled and starting disabled are the two behaviours under
  // test.
  void Add(bool enabled) {
    shake = &cam.AddComponent<cameraShake>();
    shake->setEnabled(enabled);
    cam.SetActive(true);
  }
};

TEST_F(Shake, StartingEnabledItShakesOnceAtTheStartThenUnregisters) {
  Add(true);
  EXPECT_EQ(GameManager::CameraShake.get(), shake);
  w.Frames(3);
  EXPECT_NE(cam.transform().localPosition(), Vector3(1, 2, -10)) << "shaking";
  float furthest = 0;
  // 3 + 20 frames are 0.38 s, still inside the 0.5 s shake, so these samples are of a moving
  // camera. The furthest one is kept, since a single frame could happen to lie near the resting
  // place.
  for (int i = 0; i < 20; ++i) {
    w.Frames(1);
    furthest = std::max(furthest, Vector3::Distance(cam.transform().localPosition(), {1, 2, -10}));
  }
  EXPECT_LE(furthest, 0.1f + 1e-5f) << "within the intensity";
  w.Frames(30);  // past 0.5 s
  EXPECT_FALSE(shake->enabled());
  EXPECT_EQ(shake->shakeTime, 0);
  // The end of the shake puts the camera back at the stored place; without that it would keep the
  // last random offset.
  EXPECT_EQ(cam.transform().localPosition(), Vector3(1, 2, -10));
  EXPECT_FALSE(GameManager::CameraShake) << "the win finds nothing to shake";
}

TEST_F(Shake, StartingDisabledItWaitsRegisteredUntilTheWinEnablesIt) {
  Add(false);
  w.Frames(30);
  EXPECT_EQ(GameManager::CameraShake.get(), shake);
  EXPECT_EQ(cam.transform().localPosition(), Vector3(1, 2, -10));
  // The resting place has to be read when the shake is enabled, not when the component wakes. A
  // value stored on waking would throw the camera back to (1, 2, -10) at the end.
  cam.transform().setLocalPosition({0, 3, -10});  // the follower moved it meanwhile
  GameManager::CameraShake->setEnabled(true);     // what the win does
  w.Frames(2);
  EXPECT_EQ(shake->originalPosition, Vector3(0, 3, -10));
  EXPECT_NE(cam.transform().localPosition(), Vector3(0, 3, -10));
  // 42 frames since enabling are 0.7 s, past the 0.5 s duration.
  w.Frames(40);
  EXPECT_FALSE(shake->enabled());
  EXPECT_EQ(cam.transform().localPosition(), Vector3(0, 3, -10));
  EXPECT_FALSE(GameManager::CameraShake);
}

TEST_F(Shake, StartShakeWhileShakingKeepsTheRestingPlace) {
  Add(true);
  w.Frames(5);
  // The camera is off its resting place at this moment. A restart refills the timer but must not
  // read the position again, or the camera would settle at the shaken place for good.
  shake->StartShake();
  EXPECT_EQ(shake->shakeTime, shake->shakeDuration);
  EXPECT_EQ(shake->originalPosition, Vector3(1, 2, -10));
}

// The parameters are a screen height and the angle expected for it.
struct Fov : ::testing::TestWithParam<std::tuple<int, float>> {};

TEST_P(Fov, TheCameraGetsTheFieldOfViewOfTheScreenHeight) {
  auto [height, expected] = GetParam();
  World w(800, height);
  GameObject& cam = w.Dormant("Main Camera");
  auto& camera = cam.AddComponent<Camera>();
  auto& fit = cam.AddComponent<ChangeCamFOV>();
  fit.minHeight = 1280;
  // Height 1840 is 560 of the 1120 between the ends, so the angle is 60 + 0.5 x 14 = 67. Heights
  // 1000 and 3200 lie outside and get the end values.
  fit.maxHeight = 2400;
  fit.minFieldOfView = 60;
  fit.maxFieldOfView = 74;
  cam.SetActive(true);
  // No frame has run yet: the camera is registered and its angle set while the object wakes, which
  // is why the four fields are filled before SetActive.
  EXPECT_EQ(GameManager::changeFOVCam.get(), &camera);
  EXPECT_EQ(fit.screenSize, height);
  EXPECT_FLOAT_EQ(fit.fieldOfView, expected);
  EXPECT_FLOAT_EQ(camera.fieldOfView, expected);
}

INSTANTIATE_TEST_SUITE_P(ScreenHeights, Fov,
                         ::testing::Values(std::tuple{1000, 60.0f}, std::tuple{1280, 60.0f},
                                           std::tuple{1840, 67.0f}, std::tuple{2400, 74.0f},
                                           std::tuple{3200, 74.0f}));

TEST(FovFit, EqualEndsAreReportedAndLeaveTheCameraAlone) {
  World w;
  GameObject& cam = w.Dormant("Main Camera");
  auto& camera = cam.AddComponent<Camera>();
  auto& fit = cam.AddComponent<ChangeCamFOV>();
  // Both ends equal the World's default height of 720, so the range has no length and no fraction
  // along it can be computed. The camera keeps its 60 degrees and a single log line names the
  // object.
  fit.minHeight = fit.maxHeight = 720;
  cam.SetActive(true);
  EXPECT_EQ(camera.fieldOfView, 60);
  ASSERT_EQ(w.logs.size(), 1u);
  EXPECT_NE(w.logs[0].find("Main Camera"), std::string::npos);
}

struct Walls : ::testing::Test {
  World w{1280, 720};
  // The tag is set before boundaryWall is added, because the object is already active and the tag
  // decides which edge the wall goes to.
  GameObject& Wall(const char* tag, Vector3 at) {
    GameObject& go = w.Object(std::string("wall_") + tag, at);
    go.tag = tag;
    go.AddComponent<boundaryWall>();
    return go;
  }
  void CameraAndRagdoll() {
    GameObject& cam = w.Object("Main Camera", {4, 2, -10});
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>().fieldOfView = 90;
    // Distance is measured along z only: from -10 to 0 is 10, the value checked in
    // distanceToMeasure. Counting the 3 m in x and 2 m in y as well would give about 10.6.
    w.Object("ragdoll", {7, 0, 0}).tag = "ragdoll";
  }
};

TEST_F(Walls, EachWallGoesToItsEdgeOfTheView) {
  CameraAndRagdoll();
  // Left and right start from the same spot, so the tag alone can send them to opposite sides.
  GameObject& right = Wall("rightWall", {0, 1, 3});
  GameObject& left = Wall("leftWall", {0, 1, 3});
  GameObject& top = Wall("topWall", {5, 0, 3});
  GameObject& other = Wall("Untagged", {9, 9, 9});
  w.Frames(1);
  // 10 m away at 90 degrees: half height 10, half width 10 x 16/9; top 10 + camera y.
  EXPECT_NEAR(right.transform().position().x, 17.777779f, 1e-4);
  EXPECT_EQ(right.transform().position().y, 1) << "sides keep their height";
  EXPECT_NEAR(left.transform().position().x, -17.777779f, 1e-4) << "about x = 0, not the camera";
  EXPECT_NEAR(top.transform().position().y, 12, 1e-4);
  EXPECT_EQ(top.transform().position().x, 5);
  EXPECT_EQ(other.transform().position(), Vector3(9, 9, 9));
  EXPECT_FLOAT_EQ(right.GetComponent<boundaryWall>()->distanceToMeasure, 10);
  // Four lines for four walls: the untagged one measures and logs as well, though it is not moved.
  EXPECT_EQ(w.Count("12"), 4) << "each wall logs the top";
}

TEST_F(Walls, WithoutACameraItSaysSoAndStays) {
  w.Object("ragdoll").tag = "ragdoll";
  GameObject& right = Wall("rightWall", {1, 1, 1});
  w.Frames(1);
  EXPECT_EQ(right.transform().position(), Vector3(1, 1, 1));
  // The whole log is compared, so an additional message or a different order fails too.
  EXPECT_EQ(w.logs, (std::vector<std::string>{"main camera not assigned", "empty"}));
}

}  // namespace
