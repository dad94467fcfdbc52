/*
 * Keeps the screen requests in a ScreenSettings system of the current engine, added on first use,
 * whether that is a read or a write. The setters store a value and then trace it; the sleep
 * time-out also switches SDL's screen saver.
 */
#include "engine/platform/screen_settings.h"

#include <SDL.h>

#include "engine/sdk/profile.h"

namespace rf::platform {

namespace {

ScreenSettings& Settings() {
  Engine& e = Engine::Current();
  if (auto* s = e.GetSystem<ScreenSettings>()) return *s;
  return e.AddSystem<ScreenSettings>();
}

}  // namespace

void SetSleepTimeout(int seconds) {
  Settings().sleepTimeout = seconds;
  sdk::TraceCall("device", "SetSleepTimeout", {{"seconds", seconds}});
  // Without a video subsystem (headless) SDL ignores both.
  if (seconds == kSleepNever)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void SetTargetFrameRate(int framesPerSecond) {
  Settings().targetFrameRate = framesPerSecond;
  sdk::TraceCall("device", "SetTargetFrameRate", {{"fps", framesPerSecond}});
}

const ScreenSettings& Screen() { return Settings(); }

}  // namespace rf::platform
