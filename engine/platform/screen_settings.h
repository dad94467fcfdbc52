// What the game asks of the device's screen: how long it stays lit without a
// touch, and how many frames a second it should run. Each request is a
// "device" trace line; in a window, a screen that never sleeps keeps the
// desktop's screen saver off.
#pragma once

#include "engine/core/engine.h"

namespace rf::platform {

constexpr int kSleepNever = -1;  // the sleep time-out that keeps the screen lit

struct ScreenSettings : EngineSystem {
  int sleepTimeout = 0;     // seconds without a touch; 0: the system's own
  int targetFrameRate = 0;  // 0: the platform's own
};

void SetSleepTimeout(int seconds);
void SetTargetFrameRate(int framesPerSecond);
// The running engine's requests so far.
const ScreenSettings& Screen();

}  // namespace rf::platform
