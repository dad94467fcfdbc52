// The instant replay's re-run: when a level is won, the session's input up to
// the break is played again in a separate headless run of the game (its own
// process, data folder and SDK stand-ins: the live game's objects, trace,
// preferences and outbox never see it), which hands back the poses of the last
// seconds before the break. The live run only writes the input out and waits
// on another thread, so its frames and level flow go on as before.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/replay_clip.h"
#include "app/session_recorder.h"

namespace rf::app {

struct ReplayLaunch {
  std::string executable;  // the game's own executable
  std::string contentDir;
};

// What a re-run cost: wall time, the re-run's own peak memory, what the live run holds.
struct ReplayCost {
  double seconds = 0;
  double handOverSeconds = 0;  // on the live frame: the pose hash and the input written out
  long peakKilobytes = 0;
  size_t inputBytes = 0;  // the recording handed over
  size_t clipBytes = 0;
};

struct ReplayOutcome {
  std::string scene;  // the level that was won
  int sceneHandle = -1;
  PoseHash live;      // the live poses at the break
  std::string error;  // empty: the clip is good and ends in the live poses
  ReplayClip clip;
  ReplayCost cost;
};

// The executable of this process, for a re-run of the same build.
std::string ThisExecutable();

class BreakReplay {
 public:
  // Notes go to the log file, never to the trace.
  using Note = std::function<void(LogLevel, const std::string&)>;
  BreakReplay(Engine& engine, const SessionRecorder& recorder, ReplayLaunch launch, Note note);
  ~BreakReplay();  // stops a re-run that is still going
  BreakReplay(const BreakReplay&) = delete;
  BreakReplay& operator=(const BreakReplay&) = delete;

  // After every frame, after the recorder has taken it: a win starts a re-run.
  void AfterFrame();
  // A re-run that has ended, handed out once.
  std::optional<ReplayOutcome> TakeFinished();
  bool running() const { return running_; }
  void Wait();  // until the re-run in flight (if any) has ended

 private:
  void Start();
  void Stop();
  void Run(std::string dir, ReplayOutcome outcome);
  ReplayOutcome Finish(const std::string& dir, ReplayOutcome outcome, int status);
  void Report(const ReplayOutcome& outcome);

  Engine& engine_;
  const SessionRecorder& recorder_;
  ReplayLaunch launch_;
  Note note_;
  bool wasWon_ = false;
  int lastWonScene_ = -1;  // a scene is replayed once, however often its win is seen
  std::thread worker_;
  std::atomic<bool> running_{false};
  std::atomic<pid_t> child_{0};
  std::mutex mutex_;
  std::optional<ReplayOutcome> finished_;
};

// The settings window's switch: on unless stored 0.
bool InstantReplayOn(Engine& engine);

}  // namespace rf::app
