#include "game/hazards/launchers/cannon.h"

#include <cmath>

#include "tests/hazards/launchers/launcher_fixture.h"

using namespace rf;
using rf::testing::LauncherWorld;

namespace {

constexpr const char* kShot = "Ball(Clone)";

class Cannon : public LauncherWorld {
 protected:
  cannon* gun = nullptr;
  GameObject* target = nullptr;
  GameObject* ball = nullptr;

  // A cannon at the origin aiming at a box 6 m to the right; the ball template is inactive.
  void SetUp() override {
    LauncherWorld::SetUp();
    auto& turret = e.CreateObject("Turret");
    gun = &turret.AddComponent<cannon>();
    auto& muzzle = e.CreateObject("Muzzle", &turret.transform());
    muzzle.transform().setLocalPosition({0, 0.8f, 0});
    muzzle.transform().setLocalRotation(Quaternion::Euler(-90, 0, 0));
    ball = &e.CreateObject("Ball");
    ball->SetActive(false);
    ball->layer = 2;  // shots in flight do not block the cannon's sight
    ball->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    ball->AddComponent<SphereCollider>();
    auto& body = ball->AddComponent<Rigidbody>();
    ASSERT_TRUE(body.setMass(2));
    body.setUseGravity(false);
    target = &Box("Target", {6, 0, 0}, {0.5f, 0.5f, 0.5f});
    gun->projectilePrefab = ball;
    gun->muzzle = &muzzle.transform();
    gun->target = &target->transform();
  }
  std::vector<GameObject*> Shots() const {
    std::vector<GameObject*> out;
    for (GameObject* go : e.LiveObjects(false))
      if (go->name == kShot) out.push_back(go);
    return out;
  }
  // Game times at which new shots left, over `seconds` of frames.
  std::vector<double> ShotTimes(double seconds) {
    std::vector<double> times;
    size_t seen = Shots().size();
    for (double t = 0; t < seconds; t += kFrame) {
      Frames(1);
      for (size_t n = Shots().size(); seen < n; ++seen) times.push_back(e.time().time);
    }
    return times;
  }
  Vector3 Barrel() const { return gun->transform().up(); }
};

TEST_F(Cannon, TurnsItsBarrelTowardTheTargetInTheXYPlaneOnly) {
  target->transform().setPosition({-3, 4, 7});  // the z difference is ignored
  Frames(1);
  Vector3 b = Barrel();
  EXPECT_NEAR(b.x, -0.6f, 1e-4f);
  EXPECT_NEAR(b.y, 0.8f, 1e-4f);
  EXPECT_NEAR(b.z, 0, 1e-4f);
  EXPECT_NEAR(gun->muzzle->forward().x, -0.6f, 1e-4f) << "shots fly along the barrel";
}

TEST_F(Cannon, WithoutATargetNeitherTurnsNorFires) {
  gun->target.reset();
  gun->transform().setRotation(Quaternion::Euler(0, 0, 30));
  Quaternion before = gun->transform().rotation();
  Frames(150);
  EXPECT_EQ(Quaternion::Dot(before, gun->transform().rotation()), Quaternion::Dot(before, before));
  EXPECT_FALSE(gun->canFire);
  EXPECT_TRUE(Shots().empty());
}

TEST_F(Cannon, SeesOnlyAClearTargetWithinRange) {
  Frames(1);
  EXPECT_TRUE(gun->IsTargetVisible());
  gun->visibilityRange = 5;
  EXPECT_FALSE(gun->IsTargetVisible()) << "the target is 6 m away";
  gun->visibilityRange = 100;
  GameObject& wall = Box("Wall", {3, 0, 0}, {0.2f, 3, 3});
  Frames(1);
  EXPECT_FALSE(gun->IsTargetVisible()) << "a wall in front";
  wall.SetActive(false);
  Frames(1);
  EXPECT_TRUE(gun->IsTargetVisible());
  target->transform().setPosition(gun->transform().position());
  Frames(1);
  EXPECT_FALSE(gun->IsTargetVisible()) << "on top of the cannon: no direction to look in";
}

TEST_F(Cannon, FiresOnlyAtTheStartOfEachPeriodAndInEveryPeriodItSees) {
  std::vector<double> times = ShotTimes(6.5);
  ASSERT_FALSE(times.empty());
  std::vector<int> perPeriod(4, 0);
  for (double t : times) {
    // A hair of slack: frame times summed in floating point land just off the mark.
    EXPECT_LE(std::fmod(t + 1e-9, 2.0), 0.1 + 1e-6) << "a shot at " << t;
    perPeriod.at(static_cast<size_t>((t + 1e-9) / 2.0))++;
  }
  // The checks fall 0.5 s apart from the first frame: one may land in the window
  // just after a shot and send a second one.
  for (int n : perPeriod) {
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 2);
  }
}

TEST_F(Cannon, AtMostOneShotFollowsEachCheck) {
  Frames(1);
  gun->CancelInvoke("CheckVisibility");
  ShotTimes(3);
  size_t before = Shots().size();
  gun->CheckVisibility();
  EXPECT_TRUE(gun->canFire);
  EXPECT_EQ(ShotTimes(5).size(), 1u) << "one check, however many windows open";
  EXPECT_EQ(Shots().size(), before + 1);
}

TEST_F(Cannon, AShortIntervalStillGivesAtMostOneShotPerCheck) {
  gun->fireInterval = 0.05f;
  std::vector<double> times = ShotTimes(3.0);
  // Checks at 0, 0.5, ..., 2.5 s: six, each followed by one shot.
  ASSERT_EQ(times.size(), 6u);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.5, 0.05) << i;
}

TEST_F(Cannon, AHiddenTargetStopsTheFiringAtTheNextCheck) {
  ASSERT_EQ(ShotTimes(0.2).size(), 1u);
  Box("Wall", {3, 0, 0}, {0.2f, 3, 3});
  Frames(25);  // the next check, 0.5 s after the first
  EXPECT_FALSE(gun->canFire);
  EXPECT_EQ(ShotTimes(5).size(), 0u);
}

TEST_F(Cannon, AShotGrowsFromNothingToFullSizeInHalfTheGrowthTime) {
  gun->projectileGrowthDuration = 1;  // 0.5 s of growth, 25 frames of 0.02 s
  ASSERT_EQ(ShotTimes(0.04).size(), 1u);
  Transform& shot = Shots()[0]->transform();
  EXPECT_EQ(shot.localScale().x, 0) << "the first frame shows it at zero size";
  for (int frame = 1; frame <= 20; ++frame) {
    Frames(1);
    EXPECT_NEAR(shot.localScale().x, 0.5f * 0.04f * frame, 1e-4f) << frame;
  }
  Frames(6);
  EXPECT_EQ(shot.localScale().x, 0.5f);
  EXPECT_EQ(shot.localScale().z, 0.5f);
  EXPECT_EQ(ball->transform().localScale().x, 0.5f) << "the template is left as it was";
}

TEST_F(Cannon, AShotLeavesTheMuzzleWithOneStepOfTheLaunchForce) {
  gun->launchForce = 500;
  ASSERT_EQ(ShotTimes(0.04).size(), 1u);
  GameObject& shot = *Shots()[0];
  EXPECT_TRUE(shot.activeSelf()) << "the copy of an inactive template flies";
  Frames(2);
  Vector3 v = shot.GetComponent<Rigidbody>()->velocity();
  // 500 N for one 0.02 s step on 2 kg, along the barrel (+x toward the target).
  EXPECT_NEAR(v.x, 5, 0.05f);
  EXPECT_NEAR(v.y, 0, 0.05f);
}

TEST_F(Cannon, WithoutAProjectileItWarnsOnceAndGoesOn) {
  gun->projectilePrefab.reset();
  Frames(250);
  EXPECT_TRUE(Shots().empty());
  int warnings = 0;
  for (auto& m : logs) warnings += m.find("no projectilePrefab or muzzle") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(Cannon, NamesWhatASceneLeftOut) {
  std::vector<ContentProblem> problems;
  gun->CheckContent(problems);
  EXPECT_TRUE(problems.empty());
  cannon& bare = e.CreateObject("Bare").AddComponent<cannon>();
  bare.fireInterval = 0;
  bare.CheckContent(problems);
  std::vector<std::string> fields;
  for (auto& p : problems) fields.push_back(p.field);
  EXPECT_EQ(fields,
            (std::vector<std::string>{"projectilePrefab", "muzzle", "target", "fireInterval"}));
}

}  // namespace
