/*
 * Runs particle effects inside an engine at a fixed frame step and checks which particles are
 * alive after a given time. A helper makes an effect on an inactive object; the test then sets
 * fields and activates the object, which applies the preset and, unless playOnAwake is off, starts
 * it. Log messages are collected in a list, since a bad preset is reported there while the effect
 * goes on with its defaults. The preset parser is also tested alone, on plain text, and the seed
 * test builds a new engine for each sample.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/game_api.h"
#include "engine/render/particle_preset.h"
#include "engine/render/particle_system.h"

namespace rf {
namespace {

// A fixed step, not the wall clock, so counts do not depend on how fast the machine is.
constexpr double kFrame = 1.0 / 60;

std::string SourceContent() {
  // Without the variable the path is relative, so the binary must then be started from the
  // directory that holds content.
  const char* src = std::getenv("RF_SOURCE_DIR");
  return std::string(src ? src : ".") + "/content";
}

class Particles : public ::testing::Test {
 protected:
  // The presets of the repository's content/particles, as the game loads them.
  void SetUp() override {
    engine_.contentDir = SourceContent();
    RegisterParticlePresetLoader(engine_);
    // The level is dropped: messages of all levels land in one list, so a test that expects
    // silence can check that it is empty.
    engine_.logListeners.push_back([this](LogLevel, const std::string& m) { logs_.push_back(m); });
  }
  // An inactive object, so fields are set before the effect wakes, as a scene load does.
  ParticleSystem& Make(const std::string& preset = "") {
    GameObject& go = engine_.CreateObject("fx");
    go.SetActive(false);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.preset = preset;
    return ps;
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.1 s is 6 frames, and a quotient a hair under 6
    // would otherwise be cut to 5.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) engine_.RunFrame(kFrame);
  }
  Engine engine_;
  std::vector<std::string> logs_;
};

TEST_F(Particles, BurstLivesItsLifetimeThenTheEffectStops) {
  ParticleSystem& ps = Make();
  ps.loop = false;
  ps.duration = 0.5f;
  ps.rateOverTime = 0;
  ps.bursts = {{0, 25}};
  ps.startLifetime = 1;
  ps.gameObject().SetActive(true);
  EXPECT_TRUE(ps.isPlaying());
  Run(0.1);
  EXPECT_EQ(ps.particleCount(), 25);
  // The effect is now 0.6 s old, past its duration of 0.5 s but short of the 1 s lifetime. The
  // next run takes it to 1.1 s, past both.
  Run(0.5);
  EXPECT_FALSE(ps.isEmitting());  // past its duration
  EXPECT_TRUE(ps.isPlaying());    // particles still alive
  Run(0.5);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(Particles, RateEmitsAboutRateTimesSeconds) {
  ParticleSystem& ps = Make();
  ps.rateOverTime = 30;
  // Longer than the run, so no particle dies and the count equals the number emitted: 30 a second
  // for 2 s is 60, give or take one at the edge.
  ps.startLifetime = 10;
  ps.gameObject().SetActive(true);
  Run(2);
  EXPECT_NEAR(ps.particleCount(), 60, 1);
}

TEST_F(Particles, StopEndsEmissionAndClearRemovesParticles) {
  ParticleSystem& ps = Make();
  ps.rateOverTime = 100;
  ps.startLifetime = 0.5f;
  ps.gameObject().SetActive(true);
  Run(0.25);
  int alive = ps.particleCount();
  ASSERT_GT(alive, 0);
  ps.Stop();
  // An explicit Stop ends isPlaying at once, with particles still alive. An effect that merely
  // passes its duration keeps it true until the last particle dies.
  EXPECT_FALSE(ps.isPlaying());
  Run(0.1);
  EXPECT_LE(ps.particleCount(), alive);  // old ones age out, no new ones
  // With the run before, 0.6 s have passed since Stop, longer than the 0.5 s lifetime, so even the
  // youngest particle is gone.
  Run(0.5);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Play();
  Run(0.2);
  ps.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  // No frame runs after the call, so the clearing must happen within Stop itself.
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, LoopingBurstRepeatsEachCycle) {
  ParticleSystem& ps = Make();
  ps.duration = 1;
  ps.rateOverTime = 0;
  ps.bursts = {{0, 5}};
  // Outlives the run, so the bursts add up: three cycles of 5 make 15.
  ps.startLifetime = 10;
  ps.gameObject().SetActive(true);
  Run(2.5);  // cycles start at 0, 1 and 2
  EXPECT_EQ(ps.particleCount(), 15);
}

TEST_F(Particles, MaxParticlesCaps) {
  ParticleSystem& ps = Make();
  ps.maxParticles = 7;
  // The burst of 50 is cut to the 7 places there are.
  ps.bursts = {{0, 50}};
  ps.gameObject().SetActive(true);
  Run(0.1);
  EXPECT_EQ(ps.particleCount(), 7);
}

TEST_F(Particles, PresetFillsDefaultsAndKeepsSetFields) {
  ParticleSystem& ps = Make("confetti");
  // Set before activation, when the preset is applied, so the preset has to leave this field
  // alone.
  ps.startColor.colors = {{1, 0, 0, 1}};
  ps.gameObject().SetActive(true);
  auto asset = engine_.FindAsset("particles/confetti");
  ASSERT_TRUE(asset) << asset.error();
  const ParticleSettings& confetti = dynamic_cast<ParticlePreset&>(**asset).settings;
  // The bursts are compared with the loaded asset and so follow the file. The limit of 300 and the
  // missing loop are written out here and must change along with confetti.json.
  EXPECT_EQ(ps.bursts, confetti.bursts);
  EXPECT_EQ(ps.maxParticles, 300);
  EXPECT_FALSE(ps.loop);
  EXPECT_EQ(ps.startColor.colors.size(), 1u);  // the scene's colour wins
  Run(0.05);
  ASSERT_GT(ps.particleCount(), 0);
  for (auto& p : ps.particles()) EXPECT_EQ(p.color, Color(1, 0, 0, 1));
}

TEST_F(Particles, EveryPresetShowsSomethingAndEndsOrLoops) {
  for (const char* name : {"confetti", "sparks", "smoke", "explosion", "fire"}) {
    ParticleSystem& ps = Make(name);
    ps.gameObject().SetActive(true);
    Run(0.3);
    EXPECT_GT(ps.particleCount(), 0) << name;
    // A preset that does not loop must have stopped emitting and lost its last particle 6.3 s
    // after it started; a longer one-shot effect needs a longer run here.
    Run(6);
    EXPECT_EQ(ps.isPlaying(), ps.loop) << name;
  }
  // The streamed message is evaluated on failure alone, when the list has a first entry to show.
  EXPECT_TRUE(logs_.empty()) << logs_.front();
}

TEST_F(Particles, UnknownPresetIsLoggedWithTheNearestNameAndChangesNothing) {
  ParticleSystem& ps = Make("spark");
  ps.gameObject().SetActive(true);
  // Has to stop the test on failure, because the next check reads the first entry.
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_EQ(logs_[0], "fx: ParticleSystem preset 'spark': no particle preset 'spark' (" +
                          SourceContent() +
                          "/particles/spark.json does not exist) (did you mean 'sparks'?)");
  EXPECT_EQ(ps.duration, ParticleSettings{}.duration);
  EXPECT_TRUE(ps.isPlaying());  // the effect still plays, with the defaults
}

TEST_F(Particles, BrokenPresetFileIsLoggedWithFileAndPath) {
  auto dir = std::filesystem::temp_directory_path() / ("rf_particles_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "particles");
  std::ofstream(dir / "particles/puff.json") << R"({"duration": 1, "startSpeed": "fast"})";
  // The loader was registered in SetUp under another directory, so this works because contentDir
  // is read at lookup time.
  engine_.contentDir = dir.string();
  ParticleSystem& ps = Make("puff");
  ps.gameObject().SetActive(true);
  // Activation has already read the file. Removing the directory before the checks means a failed
  // ASSERT, which leaves the test early, cannot leave it behind.
  std::filesystem::remove_all(dir);
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_EQ(logs_[0],
            "fx: ParticleSystem preset 'puff': " + (dir / "particles/puff.json").string() +
                ": /startSpeed: expected a number or [min, max], got a text");
  EXPECT_EQ(ps.duration, ParticleSettings{}.duration);  // nothing of a broken file is taken
}

// What a preset file may hold, and how a fault in it reads.
struct PresetText {
  const char* text;
  const char* error;  // empty: loads
  // GoogleTest finds this function by argument-dependent lookup and prints the JSON text for a
  // failing case instead of the raw bytes of the struct.
  friend void PrintTo(const PresetText& p, std::ostream* os) { *os << p.text; }
};

class PresetFiles : public ::testing::TestWithParam<PresetText> {};

TEST_P(PresetFiles, LoadOrNameTheFault) {
  // The text is parsed directly; "puff.json" is just the name that the messages start with.
  auto settings = ParseParticlePreset(GetParam().text, "puff.json");
  // The field is a C string, so emptiness is tested on its first character; comparing it with ""
  // would compare addresses.
  if (*GetParam().error == 0) {
    EXPECT_TRUE(settings) << settings.error();
    return;
  }
  ASSERT_FALSE(settings);
  // The whole message is compared, so a change of wording in the parser has to be repeated in the
  // cases below.
  EXPECT_EQ(settings.error(), GetParam().error);
}

// Paths count list entries from 0, so /bursts/1/count is in the second burst. The cut-off text is
// 13 characters long, which puts its end at column 14. With two faults, as in the last case, the
// first is spelled out and the other counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresetFiles,
    ::testing::Values(
        PresetText{R"({})", ""},
        PresetText{R"({"startColor": [1, 0, 0], "bursts": [{"time": 0.5, "count": 3}]})", ""},
        PresetText{R"([])",
                   "puff.json: expected an object of ParticleSystem fields, got a list of 0"},
        PresetText{R"({"duration": )",
                   "puff.json: line 1, column 14: expected a value, found the end of the file"},
        PresetText{R"({"durration": 2})",
                   "puff.json: /durration: ParticleSystem has no field 'durration' (did you mean "
                   "'duration'?)"},
        PresetText{R"({"bursts": [{"time": 0}, {"time": 1, "count": "many"}]})",
                   "puff.json: /bursts/1/count: expected a whole number, got a text"},
        PresetText{R"({"shape": "Cube"})",
                   "puff.json: /shape: expected one of Cone, Sphere, Hemisphere, Box, got 'Cube'"},
        PresetText{R"({"loop": "no", "drag": false})",
                   "puff.json: /loop: expected true or false, got a text (and 1 more error)"}));

TEST_F(Particles, DeactivatingClearsAndReactivatingReplays) {
  ParticleSystem& ps = Make();
  ps.gameObject().SetActive(true);
  Run(0.5);
  ps.gameObject().SetActive(false);
  // No frame has run since the object was switched off, so deactivation itself must drop the
  // particles.
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  ps.gameObject().SetActive(true);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(Particles, NoPlayOnAwakeWaitsForPlay) {
  ParticleSystem& ps = Make();
  ps.playOnAwake = false;
  ps.gameObject().SetActive(true);
  Run(0.5);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Play();
  Run(0.5);
  EXPECT_GT(ps.particleCount(), 0);
}

TEST_F(Particles, PlayReachesChildrenAndGravityPullsDown) {
  ParticleSystem& parent = Make();
  parent.playOnAwake = false;
  GameObject& childGo = engine_.CreateObject("child", &parent.transform());
  auto& child = childGo.AddComponent<ParticleSystem>();
  // With its own start switched off, the child can be playing below only because the parent's Play
  // reached it.
  child.playOnAwake = false;
  // With no start speed, the downward velocity checked at the end has to come from gravity.
  child.startSpeed = 0;
  child.gravityModifier = 1;
  child.simulationSpace = ParticleSpace::World;
  parent.gameObject().SetActive(true);
  parent.Play();
  EXPECT_TRUE(child.isPlaying());
  Run(0.5);
  ASSERT_GT(child.particleCount(), 0);
  EXPECT_LT(child.particles().front().velocity.y, -3);
}

TEST_F(Particles, TimeScaleZeroFreezes) {
  ParticleSystem& ps = Make();
  ps.gameObject().SetActive(true);
  Run(0.5);
  int n = ps.particleCount();
  Time::setTimeScale(0);
  // The frames still run, but scaled time stands still, so particles are neither emitted nor aged.
  Run(0.5);
  EXPECT_EQ(ps.particleCount(), n);
}

// The run's seed (--seed) moves every derived seed; a seed set in the scene stays.
TEST(ParticleSeeds, FollowTheRunSeedUnlessTheSceneSetsOne) {
  auto firstPosition = [](uint64_t runSeed, int sceneSeed) {
    // A new engine for each sample, so nothing but the two seeds can change the result.
    Engine e;
    e.randomSeed = runSeed;
    GameObject& go = e.CreateObject("fx");
    go.SetActive(false);
    auto& ps = go.AddComponent<ParticleSystem>();
    // A scene seed of 0 counts as not set and lets the run's seed decide, as the checks below
    // show; 42 overrides it.
    ps.randomSeed = sceneSeed;
    // Exactly one particle, born in the first frame, so its position shows the first draws from
    // the seed.
    ps.bursts = {{0, 1}};
    ps.rateOverTime = 0;
    ps.shapeRadius = 1;
    go.SetActive(true);
    e.RunFrame(kFrame);
    EXPECT_EQ(ps.particleCount(), 1);
    // The EXPECT above does not stop the lambda, so an empty list is handled here instead of being
    // indexed.
    return ps.particles().empty() ? Vector3{} : ps.particles()[0].position;
  };
  auto same = [](Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-6f; };
  EXPECT_TRUE(same(firstPosition(7, 0), firstPosition(7, 0)));
  EXPECT_FALSE(same(firstPosition(7, 0), firstPosition(8, 0)));
  // A run seed of 0 is a seed like the others and gives a different position from 7.
  EXPECT_FALSE(same(firstPosition(0, 0), firstPosition(7, 0)));
  EXPECT_TRUE(same(firstPosition(7, 42), firstPosition(8, 42)));
}

}  // namespace
}  // namespace rf
