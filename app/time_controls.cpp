/*
 * Lets the user slow, pause and step the engine's view time, by keys or by buttons. Both routes
 * change the same ViewTime, held by the engine, and the label is built from it afterwards. A
 * second system applies the keys alone and draws nothing.
 */
#include "app/time_controls.h"

#include <imgui.h>

#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"

namespace rf::app {

namespace {

TimeKeys TimeKeysPressed() {
  return {Input::GetKeyDown(KeyCode::M), Input::GetKeyDown(KeyCode::P),
          Input::GetKeyDown(KeyCode::N)};
}

}  // namespace

// Applied in a fixed order: when P and N go down on the same frame, the step is requested after
// the pause has been toggled.
void ApplyTimeKeys(ViewTime& view, const TimeKeys& keys) {
  if (keys.cycleSpeed) view.NextSpeed();
  if (keys.togglePause) view.TogglePause();
  if (keys.step) view.RequestStep();
}

std::string SpeedName(float speed) {
  if (speed >= 1) return "1x";
  // Adding 0.5 rounds to the nearest whole divisor: 0.25 gives 4.5, cut to 4, so "1/4". The speed
  // must be above 0.
  return "1/" + std::to_string(static_cast<int>(1 / speed + 0.5f));
}

std::string ViewTimeLabel(const ViewTime& view) {
  std::string slow = view.speed < 1 ? "SLOW MOTION " + SpeedName(view.speed) : "";
  // Pause comes first and keeps the slow speed as a tail: paused at 1/4 reads "PAUSED - N: one
  // step - SLOW MOTION 1/4".
  if (view.paused) return "PAUSED - N: one step" + (slow.empty() ? "" : " - " + slow);
  return slow;
}

void TimeControls::Render() {
  auto* ui = engine_.GetSystem<UiSystem>();
  // ImGui windows need an open frame; without one the keys are skipped as well.
  if (!ui || !ui->drawing()) return;
  ViewTime& view = engine_.time().view;
  // Letters typed into a text field are not commands.
  if (!ImGui::GetIO().WantTextInput) ApplyTimeKeys(view, TimeKeysPressed());
  // Drawn before the label, so a click here shows in the label on the same frame.
  Bar(view);
  Label(view);
}

void TimeKeySystem::Render() { ApplyTimeKeys(engine_.time().view, TimeKeysPressed()); }

// Right, under the HUD's top row of buttons.
void TimeControls::Bar(ViewTime& view) {
  const ImGuiIO& io = ImGui::GetIO();
  // The pivot (1, 0) pins the top right corner, so the bar grows leftwards as its text changes.
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 8, io.DisplaySize.y * 0.15f), ImGuiCond_Always,
                          ImVec2(1, 0));
  ImGui::SetNextWindowBgAlpha(0.5f);
  ImGui::Begin("##time", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                   ImGuiWindowFlags_NoNav);
  std::string speed = "Speed " + SpeedName(view.speed) + "##speed";
  if (ImGui::Button(speed.c_str())) view.NextSpeed();
  ImGui::SameLine();
  if (ImGui::Button(view.paused ? "Resume##pause" : "Pause##pause")) view.TogglePause();
  ImGui::SameLine();
  // Read after the pause button, so a click on Resume greys out Step at once.
  ImGui::BeginDisabled(!view.paused);
  if (ImGui::Button("Step")) view.RequestStep();
  ImGui::EndDisabled();
  if (ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows))
    ImGui::SetTooltip("M: speed   P: pause   N: one physics step");
  ImGui::End();
}

// Centred under the level's title, in a colour that stands out over any level.
void TimeControls::Label(const ViewTime& view) {
  std::string text = ViewTimeLabel(view);
  // Full speed, not paused: leave before Begin, or an empty box would show.
  if (text.empty()) return;
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.22f),
                          ImGuiCond_Always, ImVec2(0.5f, 0));
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::Begin("##time label", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoInputs |
                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::SetWindowFontScale(1.2f);
  ImGui::TextColored(view.paused ? ImVec4(1, 0.55f, 0.3f, 1) : ImVec4(0.45f, 0.85f, 1, 1), "%s",
                     text.c_str());
  ImGui::End();
}

}  // namespace rf::app
