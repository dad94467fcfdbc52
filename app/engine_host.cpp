// The scenario host over engine/input, engine/ui and engine/render. A module
// that is not part of this build makes its calls fail with a clear message.
#include "app/display.h"
#include "app/scenario_host.h"
#include "engine/core/engine.h"

#if RF_HAS_RENDER
#include "engine/render/camera.h"
#endif
#if RF_HAS_INPUT
#include "engine/input/input_system.h"
#endif
#if RF_HAS_UI
#include "engine/ui/hud_layout.h"
#endif

namespace rf::app {

namespace {

[[maybe_unused]] Error Missing(const char* module, const char* what) {
  return Error{std::string(what) + " needs " + module + ", which this build does not have"};
}

class EngineHost : public ScenarioHost {
 public:
  EngineHost(Engine& engine, Display& display, std::function<void()> runFrame)
      : engine_(engine), display_(display), runFrame_(std::move(runFrame)) {}

#if RF_HAS_INPUT
  Status PointerPress(Vector2 at) override {
    return WithInput([&](InputSystem& in) { in.Press(at); });
  }
  Status PointerMove(Vector2 to) override {
    return WithInput([&](InputSystem& in) { in.Move(to); });
  }
  Status PointerRelease() override {
    return WithInput([&](InputSystem& in) { in.Release(); });
  }
#else
  Status PointerPress(Vector2) override { return Missing("engine/input", "pressing"); }
  Status PointerMove(Vector2) override { return Missing("engine/input", "moving the pointer"); }
  Status PointerRelease() override { return Missing("engine/input", "releasing"); }
#endif

  Result<Vector2> HudElementCentre([[maybe_unused]] GameObject& go) override {
#if RF_HAS_UI
    if (auto centre = ScreenCentreOf(go)) return *centre;
    return Error{"'" + PathOf(go) +
                 "' is not a HUD element on screen (no RectTransform, or inactive)"};
#else
    return Missing("engine/ui", "finding a HUD element");
#endif
  }

  Result<Vector2> WorldToScreen(Vector3 world) override {
#if RF_HAS_RENDER
    Camera* cam = Camera::main();
    if (!cam)
      return Error{"no main camera (an enabled Camera on an active object tagged MainCamera)"};
    Vector3 p = cam->WorldToScreenPoint(world);
    if (p.z <= 0) return Error{"the point is behind the main camera"};
    return Vector2{p.x, p.y};
#else
    (void)world;
    return Missing("engine/render", "a point seen through the camera");
#endif
  }

  Status Screenshot(const std::string& path) override {
    display_.CaptureNextFrame(path);
    if (!engine_.quitRequested()) runFrame_();
    return display_.TakeCaptureResult();
  }

 private:
#if RF_HAS_INPUT
  template <class F>
  Status WithInput(F act) {
    auto* input = engine_.GetSystem<InputSystem>();
    if (!input) return Error{"no input system is running"};
    act(*input);
    return {};
  }
#endif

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
