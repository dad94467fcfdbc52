#include "app/display.h"

#include <SDL.h>

#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/ui/ad_screen.h"
#include "engine/ui/ui_system.h"

namespace rf::app {

namespace {

class RenderDisplay : public Display {
 public:
  explicit RenderDisplay(std::unique_ptr<Window> window) : window_(std::move(window)) {}
  Window& window() { return *window_; }

  bool windowed() const override { return !window_->headless(); }

  // The input system reads the window's events, quit and minimise included.
  void PumpEvents(Engine&) override {}

  void EndFrame() override {
    if (!capturePath_.empty()) {
      captureResult_ = window_->SaveScreenshot(capturePath_);
      capturePath_.clear();
    }
    window_->Present();
  }

  void CaptureNextFrame(const std::string& pngPath) override {
    capturePath_ = pngPath;
    captureResult_ = Error{"no frame was drawn for screenshot " + pngPath};
  }
  Status TakeCaptureResult() override { return captureResult_; }

 private:
  std::unique_ptr<Window> window_;
  std::string capturePath_;
  Status captureResult_;
};

}  // namespace

bool CanOpenWindow() { return DisplayAvailable(); }

std::string NoWindowMessage() { return NoDisplayMessage(); }

Result<std::unique_ptr<Display>> OpenDisplay(Engine& engine, const DisplayOptions& o) {
  WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.headless = !o.window;
  wo.hidden = o.hidden;
  wo.fullscreen = o.fullscreen;
  auto window = OpenWindow(wo);
  if (!window) return Error{window.error()};
  auto display = std::make_unique<RenderDisplay>(std::move(*window));
  auto backend = CreateRenderBackend(display->window());
  if (!backend) return Error{backend.error()};
  engine.AddSystem<RenderSystem>(display->window(), std::move(*backend));
  // Input and the HUD read the window's events and draw into it, so they come with it.
  engine.AddSystem<InputSystem>(&display->window());
  InstallAdScreen(engine.AddSystem<UiSystem>(display->window()));
  return std::unique_ptr<Display>(std::move(display));
}

}  // namespace rf::app
