/*
 * Draws the HUD through Dear ImGui and turns pointer presses into button clicks. BeginFrame
 * handles the pointer and needs no ImGui, so buttons also work headless. Render opens an ImGui
 * frame and draws the HUD; labels can be added until EndFrame closes it, runs the overlays and
 * hands the draw data to OpenGL. The kept layout and line lists serve both input and drawing,
 * which saves allocating them each frame.
 */
#include "engine/ui/ui_system.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>

#include <cfloat>
#include <cmath>
#include <fstream>

#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/window.h"
#include "engine/ui/graphics.h"
#include "engine/ui/gui.h"
#include "engine/ui/hud_fonts.h"
#include "engine/ui/hud_layout.h"

namespace rf {

namespace {

ImU32 ToImColor(Color c, float alpha = 1) {
  // Adding 0.5 rounds to the nearest step: 0.5 becomes 128, where plain truncation would give 127.
  auto b = [](float v) { return static_cast<int>(Mathf::Clamp01(v) * 255 + 0.5f); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alpha));
}

Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Looks at the object itself and all its ancestors; one enabled group that is not interactable is
// enough to refuse. A click needs this walk because ButtonOf returns only the button, not the
// layout node that carries the flag.
bool GroupsAllowInteraction(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

using TextLines = std::vector<std::pair<const char*, const char*>>;

// Lines broken at line breaks and, when wrapping, at the rectangle's width, into `lines`.
void Lines(ImFont* font, float size, const std::string& s, float wrapWidth, TextLines& lines) {
  // The stored pairs point into s, so the string must stay unchanged while the lines are in use.
  lines.clear();
  const char* p = s.c_str();
  const char* end = p + s.size();
  float scale = size / font->FontSize;
  // The end itself is included, so text that ends in a line break gets an empty last line: "a\n"
  // gives two lines.
  while (p <= end) {
    const char* nl = static_cast<const char*>(memchr(p, '\n', end - p));
    const char* lineEnd = nl ? nl : end;
    while (wrapWidth > 0 && p < lineEnd) {
      const char* cut = font->CalcWordWrapPositionA(scale, p, lineEnd, wrapWidth);
      if (cut >= lineEnd) break;
      // When not even one character fits, the cut may not move; stepping one byte on keeps the
      // loop from running forever.
      if (cut == p) cut = p + 1;
      lines.push_back({p, cut});
      // Spaces at the cut are skipped, so that a wrapped line does not start indented.
      p = cut;
      while (p < lineEnd && *p == ' ') ++p;
    }
    lines.push_back({p, lineEnd});
    if (!nl) break;
    p = nl + 1;
  }
}

// Text inside [min, max] (ImGui coordinates: pixels, y down) with an alignment.
void DrawAlignedText(ImDrawList* list, ImFont* font, float size, ImVec2 min, ImVec2 max, ImU32 col,
                     TextAnchor align, bool wrap, const std::string& text, TextLines& lines) {
  if (text.empty() || size <= 0) return;
  // A width of 0 turns wrapping off in Lines.
  Lines(font, size, text, wrap ? max.x - min.x : 0, lines);
  float lineHeight = size * 1.15f;
  float total = lineHeight * lines.size();
  // Relies on the order of TextAnchor, three columns to a row: LowerCenter is 7, so column 1 and
  // row 2.
  int a = static_cast<int>(align);
  int column = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
  float y = row == 0 ? min.y : row == 1 ? (min.y + max.y - total) * 0.5f : max.y - total;
  for (auto [b, e] : lines) {
    float w = font->CalcTextSizeA(size, FLT_MAX, 0, b, e).x;
    float x = column == 0 ? min.x : column == 1 ? (min.x + max.x - w) * 0.5f : max.x - w;
    // Whole coordinates keep the glyphs sharp.
    list->AddText(font, size, {std::floor(x), std::floor(y)}, col, b, e);
    y += lineHeight;
  }
}

}  // namespace

UiSystem::UiSystem(Window& window) : UiSystem(window, {}) {}

// A valid future is waited for before CreateContext, so the worker's ImGui allocations cannot
// overlap the making of the context. Without one, the fonts are built on this thread.
UiSystem::UiSystem(Window& window, std::future<HudFonts> fonts)
    : window_(window), fonts_(std::make_unique<HudFonts>()) {
  if (window_.headless()) return;
  *fonts_ = fonts.valid() ? fonts.get() : BuildHudFonts();
  if (!fonts_->warning.empty()) engine().Log(LogLevel::Warning, fonts_->warning);
  IMGUI_CHECKVERSION();
  // ImGui does not own an atlas passed in, so fonts_ has to outlive the context.
  ImGui::CreateContext(fonts_->atlas.get());
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written to the working directory
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_.sdlWindow(), window_.glContext());
  ImGui_ImplOpenGL3_Init("#version 330");
  // Marks the set-up as complete; Render and the destructor do nothing without it.
  imgui_ = true;
  if (auto* input = engine().GetSystem<InputSystem>()) {
    input->AddEventListener([](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
    input->SetPointerClaim(ToolWindowAt);
  }
}

// The HUD draws behind every window, so only tool windows (developer panel, time
// bar, test-ad dialogs) can be under the point. Read from where the last frame
// left them, by the press's own position: ImGui's hover may lag the pointer.
bool UiSystem::ToolWindowAt(float x, float y) {
  ImGuiContext* g = ImGui::GetCurrentContext();
  if (!g) return false;
  for (ImGuiWindow* w : g->Windows)
    if (w->Active && !w->Hidden && !(w->Flags & ImGuiWindowFlags_NoMouseInputs) &&
        w->Rect().Contains(ImVec2(x, y)))
      return true;
  return false;
}

UiSystem::~UiSystem() {
  if (!imgui_) return;
  // Freeing OpenGL objects needs a current GL context. Both back ends shut down before the ImGui
  // context they work through.
  if (SDL_GL_GetCurrentContext()) ImGui_ImplOpenGL3_Shutdown();  // the window may have gone first
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

Button* UiSystem::ButtonAt(Vector2 p) {
  // A layout of its own leaves the lists kept in layout_ untouched.
  HudLayout layout;
  return ButtonOf(layout.TopmostAt(p));
}

Button* UiSystem::ButtonOf(GameObject* topmost) {
  // A hit on a label or icon inside a button counts for the button. A topmost graphic outside any
  // button blocks those beneath it, since no lower hit is tried.
  Button* b = topmost ? topmost->GetComponentInParent<Button>() : nullptr;
  return b && b->isActiveAndEnabled() ? b : nullptr;
}

void UiSystem::BeginFrame() {
  Vector3 m = Input::mousePosition();
  Vector2 p{m.x, m.y};
  // Press comes before release, so a tap that has both in one frame still clicks.
  if (Input::GetMouseButtonDown(0)) pressed_ = ButtonOf(layout_.TopmostAt(p));
  if (Input::GetMouseButtonUp(0)) {
    Button* b = ButtonOf(layout_.TopmostAt(p));
    Button* wasPressed = pressed_.get();
    // Cleared on every release, even away from the button, so that an old press cannot pair with a
    // later release.
    pressed_.reset();
    if (b && b == wasPressed && GroupsAllowInteraction(b->gameObject())) b->Click();
  }
}

void UiSystem::Render() {
  if (!imgui_) return;
  // Both back ends go first, because ImGui's NewFrame uses the display size and time that the SDL
  // one sets.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  frameOpen_ = true;
  DrawHud();
}

void UiSystem::EndFrame() {
  if (!frameOpen_) return;
  // Cleared before the overlays run, so DrawLabel refuses labels that they ask for.
  frameOpen_ = false;
  for (auto& draw : overlays) draw();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiSystem::DrawHud() {
  // The background list lies behind all ImGui windows, so tool windows cover the HUD.
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  ImGuiIO& io = ImGui::GetIO();
  // ImGui works in window units and the layout in screen pixels, so positions are divided by this:
  // at a scale of 2, pixel 300 lies at 150. A scale that is not yet set counts as 1.
  float fbx = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1;
  float fby = io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1;
  float screenH = static_cast<float>(Screen::height());
  auto* render = engine().GetSystem<RenderSystem>();
  Vector3 mouse = Input::mousePosition();
  const std::vector<HudNode>& nodes = layout_.Lay();
  // Uses the nodes just laid out, which saves a second layout for the hover test.
  Button* hovered = ButtonOf(HudLayout::TopmostIn(nodes, {mouse.x, mouse.y}));
  for (const HudNode& n : nodes) {
    // Flips y, so the upper edge comes from max.y: on a 720-pixel screen at scale 1, a rectangle
    // from 100 to 200 runs from 520 to 620.
    ImVec2 min{n.rect.min.x / fbx, (screenH - n.rect.max.y) / fby};
    ImVec2 max{n.rect.max.x / fbx, (screenH - n.rect.min.y) / fby};
    for (auto& part : n.object->components()) {
      auto* img = dynamic_cast<Image*>(part.get());
      if (!img || img->destroyPending() || !img->enabled()) continue;
      Color c = img->color;
      // A disabled Button component leaves the image its own colour; an enabled one that cannot be
      // used gives it the disabled tint.
      if (Button* b = img->GetComponent<Button>(); b && b->enabled()) {
        bool usable = b->interactable && n.interactable;
        // The pressed tint needs the pointer still over the pressed button, so sliding off shows
        // that a release there will not click.
        Color tint = !usable                                 ? b->disabledColor
                     : (b == pressed_.get() && b == hovered) ? b->pressedColor
                     : b == hovered                          ? b->highlightedColor
                                                             : b->normalColor;
        c = Tint(c, tint);
      }
      // The texture's right edge is cut by the same fraction further down, so with preserveAspect
      // off a fill of 0.25 shows the sprite's left quarter unsquashed.
      ImVec2 fillMax{min.x + (max.x - min.x) * Mathf::Clamp01(img->fillAmount), max.y};
      Texture* sprite = img->sprite.get();
      if (sprite && render && render->backend().draws()) {
        ImVec2 a = min, b = fillMax;
        if (img->preserveAspect && sprite->height() > 0) {
          float want = static_cast<float>(sprite->width()) / sprite->height();
          float w = b.x - a.x, h = b.y - a.y;
          // Fits the sprite inside the box and centres it: a square sprite in a 200 x 100 box has
          // 2 > 1, so it becomes 100 wide and moves in by 50. The small floor avoids dividing by a
          // height of zero.
          if (w / std::max(h, 1e-3f) > want) {
            float nw = h * want;
            a.x += (w - nw) * 0.5f, b.x = a.x + nw;
          } else {
            float nh = w / want;
            a.y += (h - nh) * 0.5f, b.y = a.y + nh;
          }
        }
        ImTextureID tex = reinterpret_cast<ImTextureID>(
            static_cast<intptr_t>(render->backend().TextureHandle(*sprite)));
        list->AddImage(tex, a, b, {0, 0}, {Mathf::Clamp01(img->fillAmount), 1},
                       ToImColor(c, n.alpha));
      } else {
        list->AddRectFilled(min, fillMax, ToImColor(c, n.alpha),
                            img->cornerRadius * n.pixelsPerUnit / fbx);
      }
    }
    // A second pass, so text lies over the images of the same object whatever the order of its
    // components.
    for (auto& part : n.object->components()) {
      auto* t = dynamic_cast<Text*>(part.get());
      if (!t || t->destroyPending() || !t->enabled()) continue;
      // Reference pixels become ImGui units: size 14 at 1.5 pixels per unit and a framebuffer
      // scale of 1 is drawn at 21.
      float px = t->fontSize * n.pixelsPerUnit / fby;
      DrawAlignedText(list, fonts_->Pick(t->fontStyle, px), px, min, max,
                      ToImColor(t->color, n.alpha), t->alignment, t->wrap, t->text, lines_);
    }
  }
}

// Draws only between Render and EndFrame; false means that no frame was open. The rectangle
// already has its origin at the top left, so y is not flipped as in DrawHud, and the foreground
// list puts labels over the HUD and all windows.
bool UiSystem::DrawLabel(const Rect& r, const std::string& text, const GUIStyle& style) {
  if (!frameOpen_) return false;
  ImGuiIO& io = ImGui::GetIO();
  float fbx = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1;
  float fby = io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1;
  float px = (style.fontSize > 0 ? style.fontSize : 13) / fby;
  ImVec2 min{r.x / fbx, r.y / fby}, max{(r.x + r.width) / fbx, (r.y + r.height) / fby};
  DrawAlignedText(ImGui::GetForegroundDrawList(), fonts_->Pick(style.fontStyle, px), px, min, max,
                  ToImColor(style.normal.textColor), style.alignment, style.wordWrap, text, lines_);
  return true;
}

namespace GUI {
void Label(Rect position, const std::string& text, const GUIStyle& style) {
  if (!Engine::HasCurrent()) return;
  if (auto* ui = engine().GetSystem<UiSystem>()) ui->DrawLabel(position, text, style);
}
}  // namespace GUI

}  // namespace rf
