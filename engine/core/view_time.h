// A viewer's hold on game time: slow motion, pause and single step. It sits on
// top of the game's own timeScale, which game code reads and sets as before,
// and scales the frame's game time and the physics together.
#pragma once

#include <array>

namespace rf {

struct TimeState;

struct ViewTime {
  static constexpr std::array<float, 4> kSpeeds = {1.0f, 0.5f, 0.25f, 0.125f};

  float speed = 1;  // one of kSpeeds: powers of two keep game time exact
  bool paused = false;
  bool stepPending = false;  // while paused: the next frame runs one fixed step

  bool normal() const { return speed == 1 && !paused; }
  void NextSpeed();  // 1, 1/2, 1/4, 1/8, then 1 again
  void TogglePause();
  void RequestStep();  // ignored unless paused
};

// Game seconds this frame adds, given the real seconds after the long-frame clamp.
// A pending step reaches exactly the next fixed step and is used up.
double GameSecondsThisFrame(TimeState& t, double clampedRealSeconds);

}  // namespace rf
