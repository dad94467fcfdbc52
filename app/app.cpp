#include "app/app.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/autoplay.h"
#include "app/data_dir.h"
#include "app/display.h"
#include "app/frame_loop.h"
#include "app/level_check.h"
#include "app/log_notices.h"
#include "app/log_sinks.h"
#include "app/log_watch.h"
#include "app/outbox_command.h"
#include "app/pose_hash.h"
#include "app/replay_clip.h"
#include "app/replay_view.h"
#include "app/review_dialog.h"
#include "app/scenario.h"
#include "app/scenario_host.h"
#include "app/scenario_runner.h"
#include "app/session.h"
#include "app/session_recorder.h"
#include "app/time_controls.h"
#include "engine/input/input_system.h"
#include "engine/runtime/engine_systems.h"
#include "engine/sdk/profile_file.h"

namespace rf::app {

namespace {

constexpr int kDefaultFps = 60;
// A headless run with no limit ends here until something else (the autoplay
// bot) decides when a run is over.
constexpr double kHeadlessCapSeconds = 600;

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "ragfling: %s\n", message.c_str());
  return code;
}

// A trace nobody asked for, so `until` steps can read the log; removed afterwards.
class ScratchTrace {
 public:
  ScratchTrace() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ragfling-trace-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd >= 0) {
      close(fd);
      path_ = pattern;
    }
  }
  ~ScratchTrace() {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

template <class StepType>
bool HasStep(const Scenario& sc) {
  for (const Step& s : sc.steps)
    if (std::holds_alternative<StepType>(s.action)) return true;
  return false;
}

// Scenarios run headless, unless they take screenshots and there is a display
// to draw on (a hidden window; SDL_VIDEODRIVER=offscreen works without X).
DisplayOptions DisplayFor(const LaunchOptions& o, const std::optional<Scenario>& sc) {
  DisplayOptions d;
  if (o.windowSize) std::tie(d.width, d.height) = *o.windowSize;
  d.fullscreen = o.fullscreen;
  if (sc) {
    d.width = sc->screenWidth;
    d.height = sc->screenHeight;
    d.window = HasStep<ScreenshotStep>(*sc) && CanOpenWindow();
    d.hidden = true;
    return d;
  }
  // The bot plays in the window when there is a display, so a person can watch.
  d.window = !o.headless && !o.checkLevels && (!o.autoplay || CanOpenWindow());
  return d;
}

std::string DefaultContentDir() {
  if (std::filesystem::is_directory(RF_CONTENT_DIR)) return RF_CONTENT_DIR;
  return "content";
}

// The cap of --frames or --seconds, if either was given.
std::optional<std::pair<uint64_t, std::string>> FrameCap(const LaunchOptions& o, int fps) {
  if (o.frames) return std::pair{*o.frames, "--frames " + std::to_string(*o.frames)};
  if (o.seconds)
    return std::pair{FramesFor(*o.seconds, fps), fmt::format("--seconds {:g}", *o.seconds)};
  return std::nullopt;
}

using AfterFrame = std::function<void(double)>;

int RunScenario(Engine& engine, Display& display, const Scenario& sc, const std::string& label,
                const std::string& tracePath, int fps,
                const std::optional<std::pair<uint64_t, std::string>>& cap,
                const AfterFrame& afterFrame) {
  auto timedFrame = [&](double dt) {
    engine.RunFrame(dt);
    if (afterFrame) afterFrame(dt);
    display.EndFrame();
  };
  auto frame = [&] { timedFrame(1.0 / fps); };
  auto host = MakeEngineHost(engine, display, frame);
  TraceFileLogWatch logs(tracePath);
  ScenarioRunner runner(engine, *host, logs, frame, fps);
  runner.SetTimedFrame(timedFrame);
  if (cap) runner.SetFrameCap(cap->first, cap->second);
  if (Status s = runner.Run(sc.steps); !s) return Fail(1, label + ": " + s.error());
  return 0;
}

// A trace that stopped short fails a run that would otherwise pass.
int CheckTrace(Engine& engine, int code) {
  const std::string& error = engine.trace().error();
  if (error.empty()) return code;
  std::fprintf(stderr, "ragfling: %s; the trace stops there\n", error.c_str());
  return code == 0 ? 1 : code;
}

int RunLevelCheck(Engine& engine) {
  auto problems = CheckLevels(engine);
  for (auto& p : problems) std::printf("%s\n", p.c_str());
  std::printf("%zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
  return problems.empty() ? 0 : 1;
}

// Level after level with the bot's pointer; each level's line as it ends.
// In a window the frames follow the clock, so a person can watch.
int RunAutoplay(Engine& engine, Display& display, const LaunchOptions& o, int fps,
                const AfterFrame& afterFrame) {
  auto* input = engine.GetSystem<InputSystem>();
  if (!input) return Fail(1, "--autoplay needs input, which this build does not have");
  AutoplayBot bot(engine, *input, o.levels.value_or(0), [](const AutoplayResult& r) {
    std::printf("%s\n", FormatResult(r).c_str());
    std::fflush(stdout);
  });
  bool going = true;
  auto beforeFrame = [&] { return going = bot.BeforeFrame(); };
  if (display.windowed()) {
    RunWindowed(engine, display,
                {o.fps.value_or(kDefaultFps), o.frames, o.seconds, beforeFrame, afterFrame});
  } else {
    auto cap = FrameCap(o, fps);
    uint64_t limit = cap ? cap->first : UINT64_MAX;
    for (uint64_t f = 0; f < limit && !engine.quitRequested() && beforeFrame(); ++f) {
      RunFixedFrame(engine, fps);
      if (afterFrame) afterFrame(1.0 / fps);
    }
  }
  if (!bot.stopReason().empty())
    std::printf("autoplay: stopped: %s\n", bot.stopReason().c_str());
  else if (going && o.levels)
    std::printf("autoplay: stopped before the %d levels asked for\n", *o.levels);
  std::printf("autoplay: %d of %d levels won\n", bot.levelsWon(), bot.levelsDone());
  bool allWon = bot.levelsWon() == bot.levelsDone() && bot.stopReason().empty();
  return allWon && !(going && o.levels) ? 0 : 1;
}

// --screenshot FILE [--frames N]: frame N drawn into a hidden window, saved, exit.
Scenario ScreenshotScenario(const LaunchOptions& o) {
  Scenario sc;
  if (o.windowSize) std::tie(sc.screenWidth, sc.screenHeight) = *o.windowSize;
  uint64_t frames = o.frames.value_or(1);
  if (frames > 1) sc.steps.push_back({"frames", FramesStep{frames - 1}});
  sc.steps.push_back({"screenshot", ScreenshotStep{o.screenshotPath}});
  return sc;
}

// What a run starts from, as a recording's header.
Scenario RecordingStart(const Engine& engine, const SessionPlan& plan, PrefValues prefs,
                        const DisplayOptions& display, int fps) {
  Scenario start;
  start.prefs = std::move(prefs);
  start.sdk = plan.sdk;
  start.screenWidth = display.width;
  start.screenHeight = display.height;
  start.fps = fps;
  start.level = plan.startScene;
  if (engine.randomSeed != 0) start.seed = engine.randomSeed;
  return start;
}

// The run's outcome, then the recording, the last poses and the pose hash if asked for.
int FinishRun(Engine& engine, const LaunchOptions& o, const SessionRecorder& recorder,
              const PoseTrack* poses, int code) {
  code = CheckTrace(engine, code);
  if (!o.recordPath.empty()) {
    if (Status s = recorder.Save(o.recordPath); !s) code = Fail(1, "--record: " + s.error());
  }
  if (poses && !o.replayPosesPath.empty()) {
    if (Status s = SaveClip(poses->Clip(engine), o.replayPosesPath); !s)
      code = Fail(1, "--replay-poses: " + s.error());
  }
  if (o.poseHash) std::printf("%s\n", FormatPoseHash(HashPoses(engine)).c_str());
  return code;
}

uint64_t HeadlessFrames(const LaunchOptions& o, int fps) {
  if (o.frames) return *o.frames;
  if (o.seconds) return FramesFor(*o.seconds, fps);
  return FramesFor(kHeadlessCapSeconds, fps);
}

}  // namespace

int RunApp(const LaunchOptions& o) {
  if (o.showOutbox || o.clearOutbox) {
    auto dir = ResolveDataDir(o.dataDir);
    if (!dir) return Fail(2, "--data-dir: " + dir.error());
    return o.showOutbox ? ShowOutbox(*dir) : ClearOutbox(*dir);
  }
  std::optional<Scenario> scenario;
  std::string scenarioLabel = o.scenarioPath;  // what a failing step's message names
  if (!o.scenarioPath.empty()) {
    auto sc = LoadScenarioFile(o.scenarioPath);
    if (!sc) return Fail(2, sc.error());
    scenario = std::move(*sc);
  } else if (!o.screenshotPath.empty()) {
    scenarioLabel = "--screenshot " + o.screenshotPath;
    if (!CanOpenWindow())
      return Fail(2, scenarioLabel +
                         ": no display to draw on (DISPLAY and WAYLAND_DISPLAY are unset); set "
                         "SDL_VIDEODRIVER=offscreen to draw off-screen");
    scenario = ScreenshotScenario(o);
  }
  int fps = o.fps ? *o.fps : scenario && scenario->fps ? *scenario->fps : kDefaultFps;

  auto dataDir = ResolveDataDir(o.dataDir);
  if (!dataDir) return Fail(2, "--data-dir: " + dataDir.error());

  SessionPlan plan;
  plan.contentDir = o.contentDir.empty() ? DefaultContentDir() : o.contentDir;
  plan.dataDir = *dataDir;
  plan.tracePath = o.tracePath;
  plan.startScene = o.level;
  auto shipped = sdk::ReadProfileFile(plan.contentDir);
  if (!shipped) return Fail(2, shipped.error());
  plan.sdk = *shipped;
  if (scenario) {
    if (plan.startScene.empty()) plan.startScene = scenario->level;  // the command line wins
    plan.startingPrefs = scenario->prefs;
    for (auto& [key, value] : scenario->sdk) plan.sdk[key] = value;
  }
  for (auto& [key, value] : o.sdk) plan.sdk[key] = value;  // the command line wins
  ScratchTrace scratch;
  if (scenario && plan.tracePath.empty() && HasStep<UntilLogStep>(*scenario)) {
    if (scratch.path().empty()) return Fail(1, "cannot make a temporary trace file");
    plan.tracePath = scratch.path();
  }

  DisplayOptions displayOptions = DisplayFor(o, scenario);
  if (displayOptions.window && !displayOptions.hidden && !CanOpenWindow())
    return Fail(2, NoWindowMessage());

  LogSinks logSinks(*dataDir, o.verbose);  // outlives the engine, which logs until it is gone
  std::unique_ptr<Display> display;        // outlives the engine, whose render system draws into it
  Engine engine;
  logSinks.Attach(engine);
  engine.randomSeed = o.seed ? *o.seed : scenario && scenario->seed ? *scenario->seed : 0;
  if (Status s = OpenServices(engine, plan); !s) return Fail(2, "--trace: " + s.error());
  PrefValues startPrefs = engine.prefs().values();  // before the first scene writes any
  auto opened = OpenDisplay(engine, displayOptions);
  if (!opened) return Fail(1, opened.error());
  display = std::move(*opened);
  if (Status s = InstallEngineSystems(engine, plan.contentDir, !display->windowed()); !s)
    return Fail(1, s.error());
  if (Status s = InstallContent(engine, plan); !s) return Fail(1, s.error());
  auto start = StartSceneName(engine, plan);
  if (!start) return Fail(o.level.empty() ? 1 : 2, start.error());
  if (!engine.LoadSceneNow(*start)) return 1;  // the engine has logged why

  if (displayOptions.window && !displayOptions.hidden) {
    ShowLogNotices(engine);
    ShowReviewDialog(engine);
    engine.AddSystem<TimeControls>(engine);
  }
  if (o.checkLevels) return CheckTrace(engine, RunLevelCheck(engine));
  if (!HandOverStartScene(engine, plan)) return 1;  // the engine has logged why
  // Every run records, for --record and for the settings window's replay.
  int recordFps = o.fps.value_or(fps);
  SessionRecorder& recorder =
      engine
          .AddSystem<RecordingSystem>(
              engine,
              RecordingStart(engine, plan, std::move(startPrefs), displayOptions, recordFps),
              recordFps, *dataDir)
          .recorder();
  std::optional<PoseTrack> poses;
  if (!o.replayPosesPath.empty()) {
    poses.emplace();
    engine.AddSystem<TimeKeySystem>(engine);  // the window's slow motion and pause, replayed
  }
  AfterFrame afterFrame = [&](double dt) {
    recorder.AfterFrame(dt);
    if (poses) poses->Add(engine);
  };
  const PoseTrack* lastPoses = poses ? &*poses : nullptr;
  if (displayOptions.window && !displayOptions.hidden) {
    // The replay of the break re-runs this session's input in a process of its own.
    auto note = [&logSinks](LogLevel level, const std::string& m) { logSinks.Write(level, m); };
    auto replay = std::make_unique<BreakReplay>(
        engine, recorder, ReplayLaunch{ThisExecutable(), plan.contentDir}, note);
    BreakReplay& breaks = engine.AddSystem<ReplayView>(engine, std::move(replay)).replay();
    afterFrame = [&, afterRecording = afterFrame](double dt) {
      afterRecording(dt);
      breaks.AfterFrame();
    };
  }
  if (scenario) {
    auto cap = o.scenarioPath.empty() ? std::nullopt : FrameCap(o, fps);
    return FinishRun(engine, o, recorder, lastPoses,
                     RunScenario(engine, *display, *scenario, scenarioLabel, plan.tracePath, fps,
                                 cap, afterFrame));
  }
  if (o.autoplay)
    return FinishRun(engine, o, recorder, lastPoses,
                     RunAutoplay(engine, *display, o, fps, afterFrame));
  if (display->windowed()) {
    RunWindowed(engine, *display,
                {o.fps.value_or(kDefaultFps), o.frames, o.seconds, nullptr, afterFrame});
    return FinishRun(engine, o, recorder, lastPoses, 0);
  }
  uint64_t frames = HeadlessFrames(o, fps);
  RunHeadless(engine, {fps, frames, o.progress, afterFrame});
  if (!o.frames && !o.seconds && !engine.quitRequested())
    std::fprintf(stderr, "ragfling: stopped after %g game seconds (pass --frames or --seconds)\n",
                 kHeadlessCapSeconds);
  return FinishRun(engine, o, recorder, lastPoses, 0);
}

}  // namespace rf::app
