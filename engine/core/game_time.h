// Time as game code reads it; inside FixedUpdate the frame time is the fixed step.
#pragma once

#include <algorithm>

#include "engine/core/engine.h"

namespace rf::Time {

inline double time() {
  return engine().time().inFixedStep ? engine().time().fixedTime : engine().time().time;
}
inline float deltaTime() {
  auto& t = engine().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
inline float unscaledDeltaTime() { return engine().time().unscaledDeltaTime; }
inline double unscaledTime() { return engine().time().unscaledTime; }
inline double realtimeSinceStartup() { return engine().time().realtime; }
inline float fixedDeltaTime() { return engine().time().fixedDeltaTime; }
inline float timeScale() { return engine().time().timeScale; }
inline void setTimeScale(float s) { engine().time().timeScale = std::max(0.0f, s); }
inline uint64_t frameCount() { return engine().time().frameCount; }

}  // namespace rf::Time
