// Where frames go: a window with the render system drawing into it, or the
// headless stand-in of a given size that draws nothing. The input and HUD
// systems are installed with it, since they read its events and draw into it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace rf::app {

struct DisplayOptions {
  int width = 1280;  // pixels
  int height = 720;
  bool window = false;  // false: headless
  bool hidden = false;  // a window nobody sees, for screenshots of scenario runs
  bool fullscreen = false;
};

class Display {
 public:
  virtual ~Display() = default;
  virtual bool windowed() const = 0;
  // Window events: closing asks the game to quit; minimising pauses it.
  virtual void PumpEvents(Engine& engine) = 0;
  // After each frame: saves the frame when a capture was asked for, then shows it.
  virtual void EndFrame() = 0;
  // The next EndFrame saves the frame as a PNG; TakeCaptureResult says how it went.
  virtual void CaptureNextFrame(const std::string& pngPath) = 0;
  virtual Status TakeCaptureResult() = 0;
};

// A display is there to open a window on (DISPLAY, WAYLAND_DISPLAY, or SDL's
// offscreen driver), and this build can draw.
bool CanOpenWindow();
std::string NoWindowMessage();

// Opens the window (or the headless stand-in) and installs the render, input
// and HUD systems that this build has.
Result<std::unique_ptr<Display>> OpenDisplay(Engine& engine, const DisplayOptions& options);

}  // namespace rf::app
