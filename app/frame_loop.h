// The frame loops. Headless: fixed frame times, no waiting on the wall clock,
// so game time is frames / fps and a run gives the same trace every time.
// In a window: real frame times.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/display.h"
#include "engine/core/engine.h"

namespace rf::app {

struct HeadlessRun {
  int fps = 60;
  uint64_t maxFrames = 0;
  bool progress = false;                   // a status line on stdout every game second
  std::function<void(double)> afterFrame;  // if set, called after each frame with its length
};

// Runs until maxFrames or until the game asks to quit; returns the frames run.
uint64_t RunHeadless(Engine& engine, const HeadlessRun& run);

struct WindowedRun {
  int fps = 60;  // the most frames per second
  std::optional<uint64_t> maxFrames;
  std::optional<double> maxSeconds;        // real seconds
  std::function<bool()> beforeFrame;       // if set, called before each frame; false ends the run
  std::function<void(double)> afterFrame;  // if set, called after each frame with its length
};

// Frames timed by the clock, each shown on the display, until the window
// closes, the game asks to quit or a limit is reached.
void RunWindowed(Engine& engine, Display& display, const WindowedRun& run);

// One fixed frame.
inline void RunFixedFrame(Engine& engine, int fps) { engine.RunFrame(1.0 / fps); }

}  // namespace rf::app
