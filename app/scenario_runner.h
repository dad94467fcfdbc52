// Runs a scenario's steps in order against a live engine. Steps that take
// time advance whole frames through `runFrame`; the others act at once.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "app/log_watch.h"
#include "app/scenario.h"
#include "app/scenario_host.h"
#include "engine/core/engine.h"

namespace rf::app {

// Frames a span of game seconds takes at a fixed rate (a partial frame counts whole).
uint64_t FramesFor(double seconds, int fps);

class ScenarioRunner {
 public:
  ScenarioRunner(Engine& engine, ScenarioHost& host, LogWatch& logs, std::function<void()> runFrame,
                 int fps)
      : engine_(engine), host_(host), logs_(logs), runFrame_(std::move(runFrame)), fps_(fps) {}

  // Stops at the first step that cannot be carried out: "step N (kind): why".
  Status Run(const std::vector<Step>& steps);
  // A run that reaches this many frames stops there, failing the step it was
  // in with "stopped at the cap (`what`)".
  void SetFrameCap(uint64_t frames, std::string what) {
    frameCap_ = frames;
    capWhat_ = std::move(what);
  }
  // Runs one frame of a given length, for recorded frames that were not 1/fps.
  void SetTimedFrame(std::function<void(double)> runFrame) { runTimedFrame_ = std::move(runFrame); }

 private:
  Status OneFrame();
  Status Input(const InputStep& s);
  Status CapReached() const;
  Status RunStep(const StepAction& action);
  Status Frames(uint64_t n);
  Status Pointer(Status applied);
  Status Drag(const DragStep& s);
  Status Click(const ClickStep& s);
  Status Call(const CallStep& s);
  Status Set(const SetStep& s);
  Status Dump(const DumpStep& s);
  Status UntilLog(const UntilLogStep& s);

  Engine& engine_;
  ScenarioHost& host_;
  LogWatch& logs_;
  std::function<void()> runFrame_;
  std::function<void(double)> runTimedFrame_;
  int fps_;
  uint64_t framesRun_ = 0;
  uint64_t frameCap_ = UINT64_MAX;
  std::string capWhat_;
  std::deque<std::string> unread_;  // log lines no `until` has read yet
};

}  // namespace rf::app
