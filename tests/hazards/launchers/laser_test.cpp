/*
 * Checks a laser that casts a beam along its forward axis, draws it up to the first thing it meets
 * and wears down the health of a ragdoll part standing there until the part breaks. The fixture
 * sets up one emitter at the origin, and the tests put walls and parts on the x axis in front of
 * it. They then run frames of 1/60 s and read the line's end points, the effects, the health and
 * the log. The last two tests cover the placer, which copies an emitter template to a spawn point.
 */
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "game/hazards/launchers/laser_beam.h"
#include "game/hazards/launchers/laser_hit_target.h"
#include "game/hazards/launchers/lazer_instan.h"
#include "tests/hazards/launchers/launcher_fixture.h"

using namespace rf;
using rf::testing::LauncherWorld;

namespace {

class Laser : public LauncherWorld {
 protected:
  // Damage runs at 30 a second, so a frame of this length takes 0.5 and a full health of 100 lasts
  // 200 frames.
  static constexpr double kSixtieth = 1.0 / 60;
  LaserBeam* beam = nullptr;
  LineRenderer* line = nullptr;
  GameObject* hitEffect = nullptr;
  ParticleSystem* spark = nullptr;
  ParticleSystem* flash = nullptr;

  // An emitter at the origin shining along +x, 10 m long.
  void SetUp() override {
    LauncherWorld::SetUp();
    auto& emitter = e.CreateObject("Emitter");
    emitter.transform().setRotation(Quaternion::Euler(0, 90, 0));
    line = &emitter.AddComponent<LineRenderer>();
    flash = &emitter.AddComponent<ParticleSystem>();
    beam = &emitter.AddComponent<LaserBeam>();
    beam->MaxLength = 10;
    beam->MainTextureLength = 2;
    beam->NoiseTextureLength = 0.5f;
    hitEffect = &e.CreateObject("HitEffect", &emitter.transform());
    spark = &hitEffect->AddComponent<ParticleSystem>();
    beam->HitEffect = hitEffect;
    // Both effects start out stopped, so a test that finds one playing knows the beam started it.
    flash->Stop();
    spark->Stop();
  }
  // A part 4 m down the beam that the laser can break.
  LaserHitTarget& Target(Vector3 at = {4, 0, 0}) {
    headCollisionBreak& part = Part("Part", at);
    return part.gameObject().AddComponent<LaserHitTarget>();
  }
  void Sixtieths(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(kSixtieth);
  }
};

TEST_F(Laser, APartUnderTheBeamSurvivesThreePointThreeSecondsAndBreaksJustAfter) {
  LaserHitTarget& target = Target();
  auto* detector = target.GetComponent<headCollisionBreak>();
  Sixtieths(198);  // 3.3 s at 30 a second from 100
  EXPECT_FALSE(detector->hasHitGround);
  EXPECT_NEAR(target.health, 1, 0.01f);
  // After 198 frames 1 is left; three more take 1.5, which brings health clearly below zero
  // whatever the rounding.
  Sixtieths(3);
  EXPECT_TRUE(detector->hasHitGround);
  EXPECT_EQ(target.headCollisionBreak.get(), detector);
  EXPECT_GE(Logged("hitting"), 200);
}

TEST_F(Laser, TheBeamEndsOnWhatItHitsAndScalesItsTexturesToItsLength) {
  // The wall is 1 m thick around x = 4, so the beam meets its face at 3.5. Texture scales are that
  // distance times the texture lengths: 3.5 * 2 = 7 and 3.5 * 0.5 = 1.75.
  Box("Wall", {4, 0, 0}, {1, 2, 2});
  beam->HitOffset = 0.25f;
  Sixtieths(1);
  Vector3 end = line->GetPosition(1);
  EXPECT_NEAR(end.x, 3.5f, 1e-3f);
  EXPECT_NEAR(line->GetPosition(0).x, 0, 1e-5f);
  EXPECT_NEAR(hitEffect->transform().position().x, 3.25f, 1e-3f) << "lifted off along the normal";
  EXPECT_NEAR(hitEffect->transform().forward().x, -1, 1e-3f) << "facing out of the surface";
  EXPECT_NEAR(beam->Length.x, 7, 1e-2f);
  EXPECT_NEAR(beam->Length.z, 1.75f, 1e-2f);
  EXPECT_TRUE(flash->isPlaying());
  EXPECT_TRUE(spark->isPlaying());
  EXPECT_EQ(Logged("hitting"), 0) << "a wall is not a ragdoll part";
}

TEST_F(Laser, WithNothingInReachTheBeamRunsFullLengthAndTheHitEffectStops) {
  GameObject& wall = Box("Wall", {4, 0, 0}, {1, 2, 2});
  Sixtieths(1);
  // The spark has to be playing first, or finding it stopped at the end would prove nothing.
  ASSERT_TRUE(spark->isPlaying());
  wall.SetActive(false);
  Sixtieths(1);
  EXPECT_NEAR(line->GetPosition(1).x, 10, 1e-4f);
  EXPECT_NEAR(hitEffect->transform().position().x, 10, 1e-4f);
  EXPECT_FALSE(spark->isPlaying());
  EXPECT_NEAR(beam->Length.x, 20, 1e-4f);
  EXPECT_NEAR(beam->Length.z, 5, 1e-4f);
}

TEST_F(Laser, AWallBeforeThePartOrAPartWithoutATargetTakesNoDamage) {
  LaserHitTarget& shielded = Target({6, 0, 0});
  Box("Wall", {4, 0, 0}, {0.2f, 2, 2});
  Part("Bare", {2, 0, 0});  // a ragdoll part in front, without a LaserHitTarget
  // Five seconds is well past the 3.3 s that break a part. The bare part at x = 2 is the nearest
  // of the three and takes the beam, and without a LaserHitTarget it causes no "hitting" line
  // either.
  Sixtieths(300);
  EXPECT_FLOAT_EQ(shielded.health, 100);
  EXPECT_EQ(Logged("hitting"), 0);
}

TEST_F(Laser, EachPartKeepsItsOwnHealth) {
  LaserHitTarget& first = Target({3, 0, 0});
  Sixtieths(60);
  // The first part stands in front of the second and would go on taking the beam. Switched off
  // after 60 frames it keeps 100 - 60 * 0.5 = 70, and the second then loses the same from its own
  // 100.
  first.gameObject().SetActive(false);
  LaserHitTarget& second = Target({5, 0, 0});
  Sixtieths(60);
  EXPECT_NEAR(first.health, 70, 0.1f);
  EXPECT_NEAR(second.health, 70, 0.1f);
}

TEST_F(Laser, ATargetWithoutADetectorCountsDownAndBreaksNothing) {
  auto& lone = Box("Lone", {4, 0, 0}, {0.3f, 0.3f, 0.3f}, "ragdoll");
  auto& target = lone.AddComponent<LaserHitTarget>();
  // Runs past the 200 frames that use up the health, so the moment of breaking comes with no
  // detector to tell.
  Sixtieths(260);
  EXPECT_LT(target.health, 0);
  EXPECT_FALSE(target.headCollisionBreak);
  std::vector<ContentProblem> problems;
  target.CheckContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "headCollisionBreak");
}

TEST_F(Laser, ALaserWithoutABeamIsNamedAndDoesNotFail) {
  auto& bare = e.CreateObject("Bare").AddComponent<LaserBeam>();
  std::vector<ContentProblem> problems;
  bare.CheckContent(problems);
  std::vector<std::string> fields;
  for (auto& p : problems) fields.push_back(p.field);
  EXPECT_EQ(fields, (std::vector<std::string>{"Laser", "MaxLength", "HitEffect"}));
  // Frames must also run without a crash while the line and the hit effect are unset.
  Sixtieths(2);
}

TEST_F(Laser, ThePlacerPutsAnActiveCopyOfTheEmitterAtItsSpawnPoint) {
  GameObject& emitter = beam->gameObject();
  emitter.SetActive(false);  // the template
  auto& placer = e.CreateObject("Placer").AddComponent<lazerInstan>();
  auto& spawn = e.CreateObject("Spawn");
  // The turn makes the copy shine along world +x, at y = 2, where the target stands.
  spawn.transform().SetPositionAndRotation({0, 2, 0}, Quaternion::Euler(0, 90, 0));
  placer.laserPrefab = &emitter;
  placer.spawnPoint = &spawn.transform();
  LaserHitTarget& target = Target({4, 2, 0});
  Sixtieths(2);
  ASSERT_TRUE(placer.Instance);
  EXPECT_TRUE(placer.Instance->activeSelf());
  EXPECT_EQ(placer.Instance->transform().parent(), &placer.transform());
  EXPECT_NEAR(placer.Instance->transform().position().y, 2, 1e-5f);
  EXPECT_LT(target.health, 100) << "the placed emitter shines by itself";
  EXPECT_FALSE(emitter.activeSelf());
}

TEST_F(Laser, APlacerWithoutItsTemplateWarnsAndPlacesNothing) {
  auto& placer = e.CreateObject("Placer").AddComponent<lazerInstan>();
  Sixtieths(1);
  EXPECT_FALSE(placer.Instance);
  // This counts the whole log, so the fixture's own beam must stay silent too; it has nothing in
  // reach.
  EXPECT_EQ(logs.size(), 1u);
  std::vector<ContentProblem> problems;
  placer.CheckContent(problems);
  EXPECT_EQ(problems.size(), 2u);
}

}  // namespace
