// FPSDisplay: the small dark overlay; fpsDisplay: the large white one.
// Both draw a smoothed frame time and the frame rate it gives as an
// immediate-mode label; FPSDisplay is the run's single instance, fpsDisplay
// (twice the size) just survives scene loads. FrameTimeOverlayKey switches
// the overlays on its object with a key; FrameTimeOverlayLayout stacks them
// in a screen corner.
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
// The box a label's text covers, estimated from its font size: one line of
// kLineHeight x the size centred in the label, kCharWidth x the size for each
// character (more than the text's glyphs take on average).
constexpr float kLineHeight = 1.2f;
constexpr float kCharWidth = 0.6f;
rf::Rect TextBounds(const Label& l, size_t characters);
// Where both overlays go on a screen H pixels high: the lower-left corner, the
// small one above the large one, a fiftieth of the height from the edges;
// below the centred HUD windows at landscape sizes.
struct Stack {
  float x, smallY, largeY;
};
Stack LowerLeftStack(int screenHeight);
constexpr int kSmallFontDivisor = 40;  // FPSDisplay
constexpr int kLargeFontDivisor = 20;  // fpsDisplay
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

// Keeps the overlays on its object at LowerLeftStack at the current screen
// size, so they read and stay inside the screen however the window is sized.
class FrameTimeOverlayLayout : public rf::Behaviour {
 public:
  void Update() override;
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
