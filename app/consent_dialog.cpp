/*
 * Shows the consent form as a centred ImGui window and hands the player's choice to the consent
 * SDK. Every frame first tells the SDK whether there is a visible window to answer in, and draws
 * only while a form is showing.
 */
#include "app/consent_dialog.h"

#include <imgui.h>

#include "engine/platform/browser.h"
#include "engine/sdk/consent.h"
#include "engine/ui/ui_system.h"

namespace rf::app {

void ConsentDialog::Render() {
  auto* consent = engine_.GetSystem<sdk::Consent>();
  auto* ui = engine_.GetSystem<UiSystem>();
  if (!consent || !ui) return;
  // Told ahead of the drawing test, so the SDK stays up to date in frames that draw nothing.
  consent->SetPlayerAnswers(platform::HasVisibleWindow());
  if (!ui->drawing() || !consent->formShowing()) return;
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                          ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  bool open = true;
  ImGui::Begin("Test consent form", &open,
               ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                   ImGuiWindowFlags_NoSavedSettings);
  ImGui::TextUnformatted("TEST FORM - no real consent is asked.");
  ImGui::TextUnformatted("May ads be personalised with your data?");
  ImGui::Spacing();
  // Stays null in a frame without a click, and then no answer is sent.
  const char* choice = nullptr;
  if (ImGui::Button("Accept", ImVec2(140, 0))) choice = "accept";
  ImGui::SameLine();
  if (ImGui::Button("Decline", ImVec2(140, 0))) choice = "decline";
  ImGui::End();
  if (!open) choice = "close";
  if (choice) consent->Answer(choice);
}

}  // namespace rf::app
