// --record FILE: the session's input, frame by frame, written as a scenario
// that --scenario plays back to the same trace. The header holds what the run
// started from (preferences, SDK settings, screen, frame rate, level, seed).
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "engine/core/engine.h"
#include "engine/core/replay_saver.h"

namespace rf::app {

class SessionRecorder {
 public:
  // `start` holds the header; its steps are ignored.
  SessionRecorder(Engine& engine, const Scenario& start, int fps);

  // Call after every frame with the frame's length.
  void AfterFrame(double dt);
  // The recording so far, as a scenario file's JSON.
  nlohmann::json Document() const;
  Status Save(const std::string& path) const;

 private:
  struct Sample {
    Vector2 pointer;
    std::array<bool, 3> buttons{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keys{};
    bool paused = false;
  };
  Sample Take() const;
  std::vector<std::string> StepTexts() const;
  void FlushIdle();

  Engine& engine_;
  nlohmann::json header_;
  int fps_;
  Sample last_;
  uint64_t idleFrames_ = 0;
  // One JSON text a step: a window's hour is some 200,000 frames, each a step.
  std::vector<std::string> steps_;
};

// The recorder as an engine system, so the settings window can save it:
// replays/replay-SCENE-N.json in the data folder, N the first number free.
class RecordingSystem : public ReplaySaver {
 public:
  RecordingSystem(Engine& engine, const Scenario& start, int fps, std::string dataDir)
      : engine_(engine), recorder_(engine, start, fps), dataDir_(std::move(dataDir)) {}
  SessionRecorder& recorder() { return recorder_; }
  Result<std::string> SaveReplay() override;

 private:
  Engine& engine_;
  SessionRecorder recorder_;
  std::string dataDir_;
};

// The header of a recording: where the run starts from.
nlohmann::json ScenarioHeader(const Scenario& sc);

}  // namespace rf::app
