/*
 * Draws test ads over the game and passes clicks back to the ad systems. On each draw, DrawAds
 * looks up both systems, draws their banners, then at most one full-screen ad, then any open test
 * dialog. The systems own the ad state; the code here keeps none between frames and changes theirs
 * only through calls and flags.
 */
#include "engine/ui/ad_screen.h"

#include "engine/ui/banner_inset.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "engine/core/game_api.h"
#include "engine/render/render_system.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/mediation.h"
#include "engine/ui/ui_system.h"

namespace rf {

namespace {

const ImU32 kStripColour = IM_COL32(250, 220, 60, 255);
const ImU32 kInk = IM_COL32(20, 20, 20, 255);

// Pixels per unit of the reference height, so banner sizes grow and shrink with the window's
// height.
float Scale() { return static_cast<float>(ImGui::GetIO().DisplaySize.y) / kAdReferenceHeight; }

// The last argument turns off clipping to the current ImGui window, since these rectangles are
// drawn outside any window.
bool Clicked(ImVec2 a, ImVec2 b) {
  return ImGui::IsMouseClicked(0) && ImGui::IsMouseHoveringRect(a, b, false);
}

// Shrinks the text to fit a small box (a banner in a small window).
void CentredText(ImDrawList* list, ImVec2 a, ImVec2 b, const std::string& text) {
  ImFont* font = ImGui::GetFont();
  float fontSize = ImGui::GetFontSize();
  ImVec2 size = font->CalcTextSizeA(fontSize, FLT_MAX, 0, text.c_str());
  // Capped at 1, so text only shrinks. Text 20 high in a box 20 high gets at most 0.7 of its size,
  // leaving a margin.
  float fit = std::min({1.0f, 0.7f * (b.y - a.y) / size.y, 0.95f * (b.x - a.x) / size.x});
  if (fit > 0 && fit < 1) {
    fontSize *= fit;
    size = font->CalcTextSizeA(fontSize, FLT_MAX, 0, text.c_str());
  }
  list->AddText(font, fontSize, {(a.x + b.x - size.x) / 2, (a.y + b.y - size.y) / 2}, kInk,
                text.c_str());
}

// Draws a strip at the bottom; a and b get its corners.
void Strip(ImDrawList* list, const sdk::BannerStrip& s, float bottom, ImVec2& a, ImVec2& b) {
  float w = ImGui::GetIO().DisplaySize.x;
  float scale = Scale();
  // A width of 0 means the full width of the window.
  float width = s.width > 0 ? s.width * scale : w;
  float height = s.height * scale;
  // An expanded banner takes 60% of the window's height, whatever its own height is.
  if (s.expanded) height = ImGui::GetIO().DisplaySize.y * 0.6f;
  a = {(w - width) / 2, bottom - height};
  b = {(w + width) / 2, bottom};
  list->AddRectFilled(a, b, kStripColour);
  list->AddRect(a, b, kInk, 0, 0, 2);
  CentredText(list, a, b, s.label + (s.expanded ? " (expanded; click to collapse)" : ""));
}

void DrawBanners(sdk::Mediation* m, sdk::AdNetwork* n) {
  ImDrawList* list = ImGui::GetForegroundDrawList();
  // Banners of both systems sit on the same bottom edge, so one drawn later covers an earlier one.
  float bottom = ImGui::GetIO().DisplaySize.y;
  ImVec2 a, b;
  if (m)
    if (auto strip = m->VisibleBanner()) Strip(list, *strip, bottom, a, b);
  if (!n) return;
  for (auto& view : n->Banners()) {
    auto strip = view->Strip();
    if (!strip) continue;
    Strip(list, *strip, bottom, a, b);
    // Uses the corners Strip has just set, so the click area matches what was drawn, expanded or
    // not.
    if (!view->collapsible() || !Clicked(a, b)) continue;
    if (view->expanded())
      view->Collapse();
    else
      view->Expand();
  }
}

// A full-screen test ad with its countdown; a click on the ad is a click.
void FullScreen(const sdk::FullScreenView& v, const std::function<void()>& close,
                const std::function<void()>& click) {
  ImGuiIO& io = ImGui::GetIO();
  ImDrawList* list = ImGui::GetForegroundDrawList();
  ImVec2 a{0, 0}, b = io.DisplaySize;
  list->AddRectFilled(a, b, IM_COL32(40, 40, 60, 255));
  list->AddRect({8, 8}, {b.x - 8, b.y - 8}, kStripColour, 0, 0, 4);
  // Real seconds until the countdown ends. Shown at 10 with a wait of 5, at 12.4 this is 2.6,
  // which is rounded up to "Close in 3".
  double left = v.shownAt + v.closeAfter - engine().time().realtime;
  std::string body = v.label + (v.rewarded ? " (watch to the end for the reward)" : "");
  ImVec2 size = ImGui::CalcTextSize(body.c_str());
  list->AddText({(b.x - size.x) / 2, b.y / 2 - size.y}, kStripColour, body.c_str());
  ImVec2 ca{b.x - 180, 24}, cb{b.x - 24, 64};
  list->AddRectFilled(ca, cb, left > 0 ? IM_COL32(120, 120, 120, 255) : kStripColour);
  std::string label =
      left > 0 ? "Close in " + std::to_string(static_cast<int>(std::ceil(left))) : "Close X";
  CentredText(list, ca, cb, label);
  // The close box lies inside the ad, so it is tested first; otherwise closing would also count as
  // an ad click. close is called even during the countdown, which leaves the decision to the
  // callee.
  if (Clicked(ca, cb))
    close();
  else if (Clicked(a, b))
    click();
}

void Dialog(const char* title, const char* text, const std::function<void()>& close) {
  ImGuiIO& io = ImGui::GetIO();
  // Set on each draw with a pivot of one half, which keeps the dialog's middle at the window's
  // middle.
  ImGui::SetNextWindowPos({io.DisplaySize.x / 2, io.DisplaySize.y / 2}, ImGuiCond_Always,
                          {0.5f, 0.5f});
  ImGui::Begin(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
  ImGui::TextUnformatted(text);
  if (ImGui::Button("Close")) close();
  ImGui::End();
}

void DrawAds() {
  auto* m = engine().GetSystem<sdk::Mediation>();
  auto* n = engine().GetSystem<sdk::AdNetwork>();
  // Set on each draw, so a system added after the screen was installed gets the flag too.
  if (m) m->playerCloses = true;
  if (n) n->playerCloses = true;
  DrawBanners(m, n);
  // If both systems have a full-screen ad, only the mediation one is drawn and takes clicks.
  if (m && m->fullScreen())
    FullScreen(
        *m->fullScreen(), [m] { m->CloseFullScreen(); }, [m] { m->ClickFullScreen(); });
  else if (n && n->fullScreen())
    FullScreen(
        *n->fullScreen(), [n] { n->CloseFullScreen(); }, [n] { n->ClickFullScreen(); });
  if (m && m->debuggerOpen)
    Dialog("Mediation debugger (test)", "Test build: every ad unit serves test ads.",
           [m] { m->debuggerOpen = false; });
  if (n && n->inspectorOpen())
    Dialog("Ad inspector (test)", "Test build: every ad unit serves test ads.",
           [n] { n->CloseAdInspector(); });
}

}  // namespace

void InstallAdScreen(UiSystem& ui) { ui.overlays.push_back(DrawAds); }

}  // namespace rf
