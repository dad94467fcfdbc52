// What a scenario needs from the input, HUD and render modules, kept to a few
// calls so the runner does not depend on how those modules work inside.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/result.h"

namespace rf {
class Engine;
class GameObject;
}  // namespace rf

namespace rf::app {

struct InputStep;

class ScenarioHost {
 public:
  virtual ~ScenarioHost() = default;
  // The primary pointer, in screen pixels (origin bottom-left); the game sees
  // the change when the next frame samples its input.
  virtual Status PointerPress(Vector2 at) = 0;
  virtual Status PointerMove(Vector2 to) = 0;
  virtual Status PointerRelease() = 0;
  // A recorded frame's input changes, in the order a recording writes them.
  virtual Status ApplyInput(const InputStep& step) = 0;
  // The screen centre of the HUD element on this object.
  virtual Result<Vector2> HudElementCentre(GameObject& go) = 0;
  // A world point (metres) seen through the main camera, in screen pixels.
  virtual Result<Vector2> WorldToScreen(Vector3 world) = 0;
  // Runs a frame and saves it as a PNG file.
  virtual Status Screenshot(const std::string& path) = 0;
};

class Display;

// The host over this build's engine modules; calls whose module is not
// built fail with a message saying which one is missing. `runFrame` runs one
// fixed frame (a screenshot takes one).
std::unique_ptr<ScenarioHost> MakeEngineHost(Engine& engine, Display& display,
                                             std::function<void()> runFrame);

}  // namespace rf::app
