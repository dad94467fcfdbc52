// The instant replay: the poses kept over a run's last seconds, the re-run of
// a won level in a process of its own, and the replayed picture's placing.
#include "app/break_replay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "app/autoplay.h"
#include "app/display.h"
#include "app/replay_scene.h"
#include "app/session.h"
#include "app/time_controls.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine_systems.h"
#include "engine/sdk/profile_file.h"
#include "game/hud/settings.h"
#include "tests/app/test_files.h"

using namespace rf;
using namespace rf::app;
using namespace rf::testing;
using nlohmann::json;

namespace {

constexpr int kFps = 60;

// ---------------------------------------------------------------- the clip

// A body falling freely: its pose is known at every frame.
struct Drop {
  std::unique_ptr<Display> display;  // outlives the engine, whose systems use its window
  Engine engine;
  Rigidbody* body = nullptr;
  Drop() {
    display = std::move(*OpenDisplay(engine, DisplayOptions{}));
    InstallEngineSystems(engine, "content", /*silent=*/true);
    GameObject& go = engine.CreateObject("ball");
    body = &go.AddComponent<Rigidbody>();
  }
  void Run(int frames, PoseTrack& track) {
    for (int i = 0; i < frames; ++i) {
      engine.RunFrame(1.0 / kFps);
      track.Add(engine);
    }
  }
};

TEST(ReplayClip, KeepsTheLastSecondsAndEndsInTheRunsPoses) {
  Drop drop;
  PoseTrack track(kReplaySeconds);
  drop.Run(10 * kFps, track);
  ReplayClip clip = track.Clip(drop.engine);
  ASSERT_FALSE(clip.frames.empty());
  EXPECT_NEAR(clip.duration(), kReplaySeconds, 1.5 / kFps);
  EXPECT_NEAR(clip.frames.back().time, 10.0, 1e-6);
  ASSERT_EQ(clip.paths, std::vector<std::string>{"ball"});
  const BodyPose& last = clip.frames.back().bodies.at(0);
  EXPECT_EQ(last.position.y, drop.body->transform().position().y);
  EXPECT_EQ(clip.lastHash.hash, HashPoses(drop.engine).hash);

  auto back = ClipFromJson(ClipJson(clip));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->frames.size(), clip.frames.size());
  EXPECT_EQ(back->frames.back().bodies[0].position.y, last.position.y) << "bit for bit";
  EXPECT_EQ(back->lastHash.hash, clip.lastHash.hash);
}

TEST(ReplayClip, SamplingBlendsTheFramesAroundATime) {
  ReplayClip clip;
  clip.paths = {"a"};
  clip.frames = {{1.0, {{0, {0, 0, 0}, Quaternion::identity()}}},
                 {1.5, {{0, {2, 0, 0}, Quaternion::identity()}}}};
  struct Case {
    double t;
    float x;
  } cases[] = {{-1, 0}, {0, 0}, {0.125, 0.5f}, {0.25, 1}, {0.5, 2}, {9, 2}};
  for (const Case& c : cases) {
    ClipSample s = SampleClip(clip, c.t);
    ASSERT_TRUE(s.before && s.after) << c.t;
    EXPECT_FLOAT_EQ(
        Vector3::LerpUnclamped(s.before->bodies[0].position, s.after->bodies[0].position, s.blend)
            .x,
        c.x)
        << "at " << c.t;
  }
}

// The camera follows what moves: a crate at rest does not pull it away.
TEST(ReplayScene, TheCameraCentreIsOnTheBodiesThatMove) {
  ReplayClip clip;
  clip.paths = {"crate", "ball"};
  Quaternion q = Quaternion::identity();
  clip.frames = {{0, {{0, {10, 0, 0}, q}, {1, {0, 0, 0}, q}}},
                 {1, {{0, {10, 0, 0}, q}, {1, {0, 2, 0}, q}}}};
  std::vector<bool> moving = MovingPaths(clip);
  EXPECT_EQ(moving, (std::vector<bool>{false, true}));
  Vector3 c = ClipCentre(SampleClip(clip, 1), moving);
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.y, 2);
  Vector3 still = ClipCentre(SampleClip(clip, 1), {false, false});
  EXPECT_EQ(still.x, 5) << "nothing moves: all bodies";
}

TEST(ReplayClip, ABrokenFileSaysWhatIsWrong) {
  const json good = {{"paths", {"a"}},
                     {"hash", "00000000000000ff"},
                     {"hashBodies", 1},
                     {"frames", {{{"t", 0}, {"bodies", {{0, 0, 0, 0, 0, 0, 0, 1}}}}}}};
  ASSERT_TRUE(ClipFromJson(good));
  struct Case {
    const char* name;
    json doc;
    const char* says;
  };
  json noPaths = good, shortBody = good, badPath = good, backwards = good, text = good;
  noPaths.erase("paths");
  shortBody["frames"][0]["bodies"][0] = {0, 1, 2};
  badPath["frames"][0]["bodies"][0][0] = 3;
  backwards["frames"].push_back({{"t", -1}, {"bodies", json::array()}});
  text["frames"][0]["bodies"][0][2] = "x";
  const Case cases[] = {{"no paths", noPaths, "paths"},
                        {"a short body", shortBody, "[path, x, y, z"},
                        {"a path not listed", badPath, "body path 3"},
                        {"time going back", backwards, "out of time order"},
                        {"a text for a number", text, "other than numbers"}};
  for (const Case& c : cases) {
    auto clip = ClipFromJson(c.doc);
    ASSERT_FALSE(clip) << c.name;
    EXPECT_NE(clip.error().find(c.says), std::string::npos) << c.name << ": " << clip.error();
  }
  TempDir dir;
  std::ofstream(dir / "bad.json") << "{ not json";
  auto loaded = LoadClip(dir / "bad.json");
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error().find("bad.json: not valid JSON"), std::string::npos) << loaded.error();
}

// A mesh under a body goes where the clip puts the body, keeping its offset;
// the live objects stay where they are.
TEST(ReplayScene, AMeshUnderABodyFollowsTheReplayedBody) {
  Drop drop;
  GameObject& ball = drop.body->gameObject();
  ball.transform().setPosition({1, 2, 3});
  GameObject& shell = drop.engine.CreateObject("shell", &ball.transform());
  shell.transform().setLocalPosition({0, 0, 1});
  shell.AddComponent<MeshFilter>();
  shell.AddComponent<MeshRenderer>();
  GameObject& wall = drop.engine.CreateObject("wall");
  wall.transform().setPosition({5, 0, 0});
  wall.AddComponent<MeshFilter>();
  wall.AddComponent<MeshRenderer>();

  ReplayClip clip;
  clip.paths = {"ball"};
  Quaternion halfTurn = Quaternion::Euler(0, 180, 0);
  clip.frames = {{0, {{0, {0, 10, 0}, halfTurn}}}};
  auto bodies = ReplayedBodies(drop.engine, clip, SampleClip(clip, 0));
  ASSERT_EQ(bodies.size(), 1u);
  auto* render = drop.engine.GetSystem<RenderSystem>();
  ASSERT_NE(render, nullptr);
  std::vector<MeshDraw> draws = ReplayMeshes(*render, bodies, this);
  ASSERT_EQ(draws.size(), 2u);
  Vector4 shellAt = draws[0].model * Vector4{0, 0, 0, 1};
  EXPECT_NEAR(shellAt.x, 0, 1e-5);
  EXPECT_NEAR(shellAt.y, 10, 1e-5);
  EXPECT_NEAR(shellAt.z, -1, 1e-5) << "the offset turns with the body";
  Vector4 wallAt = draws[1].model * Vector4{0, 0, 0, 1};
  EXPECT_EQ(wallAt.x, 5) << "no body above it: where it is";
  EXPECT_EQ(ball.transform().position().y, 2) << "the live body is not moved";
}

// The clip ends before the break: a skin greyed since its level began is
// drawn in the materials noted at the start; one not noted wears what it has.
TEST(ReplayScene, ASkinWearsTheMaterialsItsLevelBeganWith) {
  Material red("Unlit"), grey("Unlit");  // outlive the renderers
  red.setColor({1, 0, 0, 1});
  grey.setColor({0.5f, 0.5f, 0.5f, 1});
  Drop drop;
  GameObject& rig = drop.engine.CreateObject("rig");
  auto& skin = rig.AddComponent<SkinnedMeshRenderer>();
  skin.bones = {&drop.body->transform()};
  skin.sharedMaterials = {&red};
  StartMaterials start{{&skin, skin.sharedMaterials}};
  skin.setMaterials({&grey});

  auto* render = drop.engine.GetSystem<RenderSystem>();
  ASSERT_NE(render, nullptr);
  std::map<const Rigidbody*, Pose> none;
  for (auto [noted, color] :
       {std::pair{&start, red.GetColor("_Color")},
        std::pair{static_cast<StartMaterials*>(nullptr), grey.GetColor("_Color")}}) {
    std::vector<MeshDraw> draws = ReplayMeshes(*render, none, this, noted);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].color, color) << (noted ? "noted at the start" : "not noted");
  }
}

// ---------------------------------------------------------------- a won level

// What one live run of the first two levels left behind.
struct LevelRun {
  std::vector<json> trace;
  json replays;  // the re-runs' outcomes, one a win
};

// As the game starts a run: services, systems, content, the start-up scene; then
// the bot plays two levels, until the third has run a few frames.
// With `slowMotion`, the window's time keys are there and M is pressed early on.
json PlayTwoLevels(const std::string& data, const std::string& trace, bool replayOn,
                   bool slowMotion = false) {
  std::unique_ptr<Display> display;  // outlives the engine, whose systems use its window
  Engine engine;
  engine.randomSeed = 5;
  SessionPlan plan;
  plan.contentDir = RF_GAME_CONTENT_DIR;
  plan.dataDir = data;
  plan.tracePath = trace;
  if (!replayOn) plan.startingPrefs[kInstantReplayKey] = int32_t{0};
  plan.sdk = *sdk::ReadProfileFile(plan.contentDir);
  if (!OpenServices(engine, plan)) return "services";
  Scenario start;
  start.prefs = engine.prefs().values();
  start.sdk = plan.sdk;
  start.seed = 5;
  auto opened = OpenDisplay(engine, DisplayOptions{});
  if (!opened) return "display";
  display = std::move(*opened);
  if (!InstallEngineSystems(engine, plan.contentDir, true) || !InstallContent(engine, plan))
    return "content";
  auto first = StartSceneName(engine, plan);
  if (!first || !engine.LoadSceneNow(*first) || !HandOverStartScene(engine, plan)) return "start";
  SessionRecorder& recorder =
      engine.AddSystem<RecordingSystem>(engine, start, kFps, data).recorder();
  BreakReplay replay(engine, recorder, {RF_RAGFLING, plan.contentDir},
                     [](LogLevel, const std::string&) {});
  InputSystem& input = *engine.GetSystem<InputSystem>();
  if (slowMotion) engine.AddSystem<TimeKeySystem>(engine);
  AutoplayBot bot(engine, input, 0, [](const AutoplayResult&) {});
  // Each re-run is waited for as it starts, as a slower live game would.
  json outcomes = json::array();
  auto take = [&] {
    replay.Wait();
    auto o = replay.TakeFinished();
    if (!o) return;
    outcomes.push_back({{"error", o->error},
                        {"scene", o->scene},
                        {"live", FormatPoseHash(o->live)},
                        {"rerun", FormatPoseHash(o->clip.lastHash)},
                        {"seconds", o->clip.duration()},
                        {"speed", engine.time().view.speed}});
  };
  int afterLoad = -1;
  for (int f = 0; f < 120 * kFps && afterLoad != 0 && bot.BeforeFrame(); ++f) {
    if (slowMotion && f == 60) input.KeyDown(KeyCode::M);
    if (slowMotion && f == 61) input.KeyUp(KeyCode::M);
    engine.RunFrame(1.0 / kFps);
    recorder.AfterFrame(1.0 / kFps);
    replay.AfterFrame();
    if (replay.running()) take();
    if (afterLoad < 0 && engine.GetActiveScene().name == "level003") afterLoad = 5;
    if (afterLoad > 0) --afterLoad;
  }
  take();
  return outcomes;
}

// In a process of its own, as the game's classes keep their instances in statics.
LevelRun PlayInOwnProcess(const TempDir& dir, const std::string& name, bool replayOn,
                          bool slowMotion = false) {
  std::string data = dir / (name + "-data"), trace = dir / (name + ".jsonl");
  std::string result = dir / (name + "-result.json");
  pid_t pid = fork();
  if (pid == 0) {
    json outcome = PlayTwoLevels(data, trace, replayOn, slowMotion);
    std::ofstream(result) << outcome.dump();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  LevelRun run;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
  run.trace = TraceWithoutClock(trace);
  std::ifstream in(result);
  run.replays = json::parse(in, nullptr, false);
  return run;
}

uint64_t FrameOfLoad(const std::vector<json>& trace, const std::string& scene) {
  for (const json& line : trace)
    if (line["k"] == "scene" && line["op"] == "load" && line["name"] == scene)
      return line["f"].get<uint64_t>();
  return 0;
}

// The re-run of each won level ends in the live poses at its break, and the
// live run's trace, next level loads included, is the same with it or without.
TEST(BreakReplay, EachReRunEndsInTheLivePosesAndCostsTheLevelFlowNothing) {
  TempDir dir;
  LevelRun on = PlayInOwnProcess(dir, "on", true);
  LevelRun off = PlayInOwnProcess(dir, "off", false);
  ASSERT_TRUE(on.replays.is_array()) << on.replays;
  ASSERT_EQ(on.replays.size(), 2u) << on.replays;
  for (size_t i = 0; i < 2; ++i) {
    const json& r = on.replays[i];
    SCOPED_TRACE(r.dump());
    EXPECT_EQ(r["error"], "");
    EXPECT_EQ(r["scene"], i == 0 ? "level001" : "level002");
    EXPECT_EQ(r["rerun"], r["live"]);
    EXPECT_NEAR(r["seconds"].get<double>(), kReplaySeconds, 2.0 / kFps);
  }
  EXPECT_EQ(off.replays, json::array()) << "switched off: no re-run";

  ASSERT_FALSE(on.trace.empty());
  for (const char* level : {"level002", "level003"}) {
    uint64_t next = FrameOfLoad(on.trace, level);
    EXPECT_GT(next, 0u) << level;
    EXPECT_EQ(FrameOfLoad(off.trace, level), next) << level;
  }
  ASSERT_EQ(on.trace.size(), off.trace.size());
  for (size_t i = 0; i < on.trace.size(); ++i) ASSERT_EQ(on.trace[i], off.trace[i]) << "line " << i;
}

// Slow motion from the window's keys is in the recording, and the re-run
// slows down on the same frame.
TEST(BreakReplay, ALevelPlayedInSlowMotionReRunsToTheSamePoses) {
  TempDir dir;
  LevelRun slow = PlayInOwnProcess(dir, "slow", true, /*slowMotion=*/true);
  ASSERT_TRUE(slow.replays.is_array()) << slow.replays;
  ASSERT_FALSE(slow.replays.empty());
  const json& r = slow.replays[0];
  EXPECT_EQ(r["speed"], 0.5) << "the key took effect";
  EXPECT_EQ(r["error"], "") << r;
  EXPECT_EQ(r["rerun"], r["live"]);
}

}  // namespace
