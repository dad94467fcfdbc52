/*
 * Turns a frame's real seconds into game seconds under a viewer's speed, pause and single step.
 * The controls only set flags; GameSecondsThisFrame reads them and clears a pending step.
 */
#include "engine/core/view_time.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace rf {

void ViewTime::NextSpeed() {
  // A speed not in the table restarts at its first entry, as the last entry does.
  auto at = std::find(kSpeeds.begin(), kSpeeds.end(), speed);
  speed = at == kSpeeds.end() || at + 1 == kSpeeds.end() ? kSpeeds[0] : *(at + 1);
}

void ViewTime::TogglePause() {
  paused = !paused;
  stepPending = false;
}

void ViewTime::RequestStep() {
  if (paused) stepPending = true;
}

double GameSecondsThisFrame(TimeState& t, double clampedRealSeconds) {
  ViewTime& v = t.view;
  if (!v.paused) return clampedRealSeconds * t.timeScale * v.speed;
  if (!v.stepPending) return 0;
  // Used up before the time scale is checked, so a step asked for while the game has stopped
  // itself does not fire later.
  v.stepPending = false;
  if (t.timeScale <= 0) return 0;  // the game has stopped its own time
  // With fixedTime 1.00, a fixed step of 0.02 and time 1.005, the frame adds 0.015.
  return std::max(0.0, t.fixedTime + t.fixedDeltaTime - t.time);
}

}  // namespace rf
