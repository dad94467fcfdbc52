#include "app/display.h"

#if RF_HAS_RENDER
#include <SDL.h>

#include "engine/render/render_system.h"
#include "engine/render/window.h"
#endif
#if RF_HAS_INPUT
#include "engine/input/input_system.h"
#endif
#if RF_HAS_UI
#include "engine/ui/ui_system.h"
#endif

namespace rf::app {

namespace {

#if RF_HAS_RENDER

class RenderDisplay : public Display {
 public:
  explicit RenderDisplay(std::unique_ptr<Window> window) : window_(std::move(window)) {}
  Window& window() { return *window_; }

  bool windowed() const override { return !window_->headless(); }

  void PumpEvents([[maybe_unused]] Engine& engine) override {
#if !RF_HAS_INPUT  // the input system reads the window's events, quit and minimise included
    if (!windowed()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) engine.RequestQuit();
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        engine.SetPaused(true);
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED)
        engine.SetPaused(false);
    }
#endif
  }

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

#else

// This build has no renderer: frames go nowhere.
class NoDisplay : public Display {
 public:
  bool windowed() const override { return false; }
  void PumpEvents(Engine&) override {}
  void EndFrame() override {}
  void CaptureNextFrame(const std::string&) override {}
  Status TakeCaptureResult() override {
    return Error{"a screenshot needs engine/render, which this build does not have"};
  }
};

#endif

}  // namespace

bool CanOpenWindow() {
#if RF_HAS_RENDER
  return DisplayAvailable();
#else
  return false;
#endif
}

std::string NoWindowMessage() {
#if RF_HAS_RENDER
  return NoDisplayMessage();
#else
  return "this build has no window (engine/render is missing); run with --headless";
#endif
}

Result<std::unique_ptr<Display>> OpenDisplay(Engine& engine, const DisplayOptions& o) {
#if RF_HAS_RENDER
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
#if RF_HAS_INPUT
  engine.AddSystem<InputSystem>(&display->window());
#endif
#if RF_HAS_UI
  engine.AddSystem<UiSystem>(display->window());
#endif
  return std::unique_ptr<Display>(std::move(display));
#else
  (void)engine;
  if (o.window) return Error{NoWindowMessage()};
  return std::unique_ptr<Display>(std::make_unique<NoDisplay>());
#endif
}

}  // namespace rf::app
