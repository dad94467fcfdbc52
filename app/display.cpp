#include "app/display.h"

#include <SDL.h>

#include "app/consent_dialog.h"
#include "app/developer_panel.h"
#include "engine/input/input_system.h"
#include "engine/kits/puppet/body_mesh.h"
#include "engine/physics/physics.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ad_screen.h"
#include "engine/ui/hud_fonts.h"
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
  // The HUD's glyphs are rasterised while the driver loads and the window opens.
  std::future<HudFonts> fonts;
  if (o.window) fonts = StartHudFonts();
  auto window = OpenWindow(wo);
  if (!window) return Error{window.error()};
  auto display = std::make_unique<RenderDisplay>(std::move(*window));
  auto backend = CreateRenderBackend(display->window());
  if (!backend) return Error{backend.error()};
  auto& render = engine.AddSystem<RenderSystem>(display->window(), std::move(*backend));
  render.setBodySource([&engine](const SkinnedMeshRenderer& skin) {
    return LoadBodyMesh(engine.contentDir, skin.body, {skin.sleeves, skin.trouserLegs});
  });
  // A ragdoll's part hangs on its parent while its joint holds it in place; a severed
  // part's joint is off. A joint let loose (free to slide) leaves it to the distance.
  render.setBoneLinkTest([](const Transform& bone) {
    const auto* joint = bone.GetComponent<ConfigurableJoint>();
    if (!joint) return BoneLink::ByDistance;
    if (!joint->enabled()) return BoneLink::Torn;
    bool held = joint->xMotion() == ConfigurableJointMotion::Locked &&
                joint->yMotion() == ConfigurableJointMotion::Locked &&
                joint->zMotion() == ConfigurableJointMotion::Locked;
    return held ? BoneLink::Joined : BoneLink::ByDistance;
  });
  // Input and the HUD read the window's events and draw into it, so they come with it.
  engine.AddSystem<InputSystem>(&display->window());
  InstallAdScreen(engine.AddSystem<UiSystem>(display->window(), std::move(fonts)));
  engine.AddSystem<ConsentDialog>(engine);
  engine.AddSystem<DeveloperPanel>(engine);
  return std::unique_ptr<Display>(std::move(display));
}

}  // namespace rf::app
