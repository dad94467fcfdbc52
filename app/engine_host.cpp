// The scenario host over engine/input, engine/ui and engine/render. A module
// that is not part of this build makes its calls fail with a clear message.
#include "app/display.h"
#include "app/scenario.h"
#include "app/scenario_host.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/ui/hud_layout.h"

namespace rf::app {

namespace {

// Carries out scenario steps on the running engine: pointer and key steps go to the input system,
// and a screenshot draws one more frame through runFrame_. It keeps references to the engine and
// the display, so both must outlive it.
class EngineHost : public ScenarioHost {
 public:
  EngineHost(Engine& engine, Display& display, std::function<void()> runFrame)
      : engine_(engine), display_(display), runFrame_(std::move(runFrame)) {}

  Status PointerPress(Vector2 at) override {
    return WithInput([&](InputSystem& in) { in.Press(at); });
  }
  Status PointerMove(Vector2 to) override {
    return WithInput([&](InputSystem& in) { in.Move(to); });
  }
  Status PointerRelease() override {
    return WithInput([&](InputSystem& in) { in.Release(); });
  }

  // The pointer moves first, so presses land at the new place; releases follow presses, so a
  // button listed in both goes down and up within one step.
  Status ApplyInput(const InputStep& step) override {
    return WithInput([&](InputSystem& in) {
      if (step.pointer) in.Move(*step.pointer);
      // A step without a pointer presses where the mouse already is.
      for (int b : step.buttonsDown) in.Press(step.pointer.value_or(Pointer(in)), b);
      for (int b : step.buttonsUp) in.Release(b);
      for (KeyCode k : step.keysDown) in.KeyDown(k);
      for (KeyCode k : step.keysUp) in.KeyUp(k);
    });
  }

  Result<Vector2> HudElementCentre(GameObject& go) override {
    if (auto centre = ScreenCentreOf(go)) return *centre;
    return Error{"'" + PathOf(go) +
                 "' is not a HUD element on screen (no RectTransform, or inactive)"};
  }

  Result<Vector2> WorldToScreen(Vector3 world) override {
    Camera* cam = Camera::main();
    if (!cam)
      return Error{"no main camera (an enabled Camera on an active object tagged MainCamera)"};
    Vector3 p = cam->WorldToScreenPoint(world);
    // z is the depth in front of the camera; at 0 or less, x and y name no visible place.
    if (p.z <= 0) return Error{"the point is behind the main camera"};
    return Vector2{p.x, p.y};
  }

  // The capture is asked for first, then a frame is run that must reach the display's EndFrame,
  // where it is saved. Once a quit is requested no frame runs, and the result is whatever the
  // display set when asked.
  Status Screenshot(const std::string& path) override {
    display_.CaptureNextFrame(path);
    if (!engine_.quitRequested()) runFrame_();
    return display_.TakeCaptureResult();
  }

 private:
  static Vector2 Pointer(const InputSystem& in) {
    return {in.mousePosition().x, in.mousePosition().y};
  }

  template <class F>
  Status WithInput(F act) {
    // Looked up on each call; without an input system the step fails and act is not run.
    auto* input = engine_.GetSystem<InputSystem>();
    if (!input) return Error{"no input system is running"};
    act(*input);
    return {};
  }

  Engine& engine_;
  Display& display_;
  std::function<void()> runFrame_;
};

}  // namespace

std::unique_ptr<ScenarioHost> MakeEngineHost(Engine& engine, Display& display,
                                             std::function<void()> runFrame) {
  return std::make_unique<EngineHost>(engine, display, std::move(runFrame));
}

}  // namespace rf::app
