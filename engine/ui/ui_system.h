// The HUD system: clicks on buttons at each frame start, and with a window the
// HUD and immediate-mode labels drawn through Dear ImGui after the 3D scene.
// Add it after the InputSystem and the RenderSystem:
//
//   engine.AddSystem<rf::UiSystem>(*window);
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/hud_layout.h"

struct ImDrawList;
struct ImFont;

namespace rf {

class Window;
struct Rect;
struct GUIStyle;
class Text;
struct HudFonts;

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Window& window);
  // With the HUD's fonts already on their way (StartHudFonts).
  UiSystem(Window& window, std::future<HudFonts> fonts);
  ~UiSystem() override;

  void BeginFrame() override;  // button presses and clicks
  void Render() override;      // opens the ImGui frame and draws the HUD
  void EndFrame() override;    // draws the ImGui frame (HUD, OnGUI labels, overlays)

  bool drawing() const { return frameOpen_; }
  // Draws a label into the open frame (GUI::Label); false when nothing is drawn.
  bool DrawLabel(const Rect& r, const std::string& text, const GUIStyle& style);
  // Drawn last into each open frame, over the HUD and labels (test ads).
  std::vector<std::function<void()>> overlays;
  // The button under a screen point (the topmost HUD element or its parents).
  static Button* ButtonAt(Vector2 screenPoint);
  static Button* ButtonOf(GameObject* topmost);
  // The HUD's layout lists, laid out again by each user (never while another reads them).
  HudLayout& layout() { return layout_; }
  // Whether an ImGui tool window covers a point in window pixels (top-left origin).
  static bool ToolWindowAt(float x, float y);

 private:
  void DrawHud();
  Window& window_;
  bool imgui_ = false;
  bool frameOpen_ = false;
  Ref<Button> pressed_;  // went down on it, waiting for the release
  std::unique_ptr<HudFonts> fonts_;
  HudLayout layout_;  // laid out again each frame into the same lists
  std::vector<std::pair<const char*, const char*>> lines_;  // room for a text's lines
};

}  // namespace rf
