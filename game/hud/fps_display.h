// Two frame-time overlays: a smoothed frame time and the frame rate it gives,
// drawn as an immediate-mode label. FPSDisplay (black, the run's single
// instance) and fpsDisplay (white, twice the size, survives scene loads).
// FrameTimeOverlayKey switches the overlays on its object with a key.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/ui/gui.h"
#include "game/flow/component_singleton.h"

// What both overlays share: the moving average and the label.
namespace frame_time {
// One step of the exponential moving average with factor 0.1 (seconds).
float Smooth(float average, float frameSeconds);
// "16.7 ms (60 fps)".
std::string Text(float averageSeconds);
// Label rectangle at (x, y) (pixels from the top-left), the screen's width
// wide and (2 x H) / 100 high; font size (2 x H) / fontDivisor.
struct Label {
  rf::Rect rect;
  rf::GUIStyle style;
};
Label Layout(int screenWidth, int screenHeight, float x, float y, int fontDivisor, rf::Color color);
}  // namespace frame_time

class FPSDisplay : public ComponentSingletonPersistent<FPSDisplay> {
 public:
  float deltaTime = 0;    // seconds, smoothed
  float XPosition = 0;    // pixels from the left
  float YPosition = 300;  // pixels from the top

  void Update() override;
  void OnGUI() override;
};

class fpsDisplay : public rf::Behaviour {
 public:
  float deltaTime = 0;
  float XPosition = 0;
  float YPosition = 300;

  void Start() override;
  void Update() override;
  void OnGUI() override;
};

class FrameTimeOverlayKey : public rf::Behaviour {
 public:
  std::string key = "F3";  // a key name as scenarios write it

  void Start() override;
  void Update() override;

 private:
  bool valid_ = false;
  rf::KeyCode code_{};
};
