// Slow motion, pause and single step for the person at the window: M cycles
// the speed (1, 1/2, 1/4, 1/8), P pauses and resumes at once, N runs one
// physics step while paused; a small bar of buttons does the same, and a label
// says when time runs slow or stands still. Only interactive windows have it,
// so scenarios and the bot run as before.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace rf::app {

struct TimeKeys {
  bool cycleSpeed = false;
  bool togglePause = false;
  bool step = false;
};

void ApplyTimeKeys(ViewTime& view, const TimeKeys& keys);
std::string SpeedName(float speed);  // "1x", "1/2", "1/4", "1/8"
// The on-screen mark, empty at full speed.
std::string ViewTimeLabel(const ViewTime& view);

class TimeControls : public EngineSystem {
 public:
  explicit TimeControls(Engine& engine) : engine_(engine) {}
  void Render() override;  // after the HUD system has opened its frame

 private:
  void Bar(ViewTime& view);
  void Label(const ViewTime& view);
  Engine& engine_;
};

// The keys alone, with no bar or label: a headless re-run of a window's
// session (the instant replay) acts on them on the same frames as the window did.
class TimeKeySystem : public EngineSystem {
 public:
  explicit TimeKeySystem(Engine& engine) : engine_(engine) {}
  void Render() override;  // where the window's controls read them

 private:
  Engine& engine_;
};

}  // namespace rf::app
