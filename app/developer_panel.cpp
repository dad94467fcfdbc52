/*
 * Draws the developer panel with ImGui and turns its buttons into calls on the ad manager, the
 * mediation, the level selection, the SDK profile and the hot reload. Render reads the keys and
 * builds the sections while the panel is open, but only flags a reload; the next BeginFrame
 * carries it out and leaves the result in the reload fields. Render then shows that result in the
 * panel or, after a failure, in a window of its own.
 */
#include "app/developer_panel.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "app/hot_reload.h"
#include "app/level_select.h"
#include "app/sdk_profile_edit.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ad_mob.h"
#include "game/ads/ads_manager_calls.h"

namespace rf::app {

namespace {

// A row of buttons; each calls its operation when pressed.
struct Action {
  const char* label;
  // A plain function pointer, so the lambdas in the button tables cannot capture; the manager
  // reaches them as the argument.
  void (*run)(AdMob&);
};

void Buttons(AdMob& m, std::initializer_list<Action> actions) {
  bool first = true;
  for (const Action& a : actions) {
    // Skipped for the first button, which would otherwise join the line of the text above the row.
    if (!first) ImGui::SameLine();
    first = false;
    if (ImGui::Button(a.label)) a.run(m);
  }
}

// False when the section is folded, and the caller then draws nothing more of it.
bool Heading(const char* text) {
  return ImGui::CollapsingHeader(text, ImGuiTreeNodeFlags_DefaultOpen);
}

const ImVec4 kBad(1, 0.4f, 0.4f, 1);
const ImVec4 kGood(0.5f, 1, 0.5f, 1);

// Leaves picked alone unless a row is clicked in this frame, so two lists can share it.
void SceneItems(const std::vector<std::string>& names, const std::string& active,
                std::string& picked) {
  for (const std::string& n : names)
    if (ImGui::Selectable(n.c_str(), n == active)) picked = n;
}

void Hint(const char* text) {
  ImGui::PushTextWrapPos(0);
  // Passed through "%s" so that a percent sign in the text is not read as a format.
  ImGui::TextDisabled("%s", text);
  ImGui::PopTextWrapPos();
}

void ProblemLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) ImGui::TextWrapped("%s", line.c_str());
}

}  // namespace

void DeveloperPanel::BeginFrame() {
  if (!reloadAsked_) return;
  // Cleared before the reload, so one press gives one attempt even when it fails.
  reloadAsked_ = false;
  ReloadReport r = HotReload(engine_);
  reloadFailed_ = !r.reloaded;
  reloadProblems_ = std::move(r.problems);
  // A reload that works also closes the window a failed one left open.
  showProblems_ = reloadFailed_;
  if (r.reloaded)
    reloadMessage_ = r.scene + " reloaded from disk" +
                     (reloadProblems_.empty() ? "" : "; the level checker notes:");
  else
    reloadMessage_ = r.scene + " was not reloaded; the old scene stays:";
}

void DeveloperPanel::Render() {
  auto* ui = engine_.GetSystem<UiSystem>();
  if (!ui || !ui->drawing()) return;
  // Both keys are read before the test of open_: F9 must be able to open a closed panel, and F5
  // works without it.
  if (Input::GetKeyDown(KeyCode::F9)) open_ = !open_;
  if (Input::GetKeyDown(KeyCode::F5)) reloadAsked_ = true;
  ReloadProblems();
  if (!open_) return;
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y - 24),
                           ImGuiCond_FirstUseEver);
  ImGui::Begin("Developer panel (F9)", &open_, ImGuiWindowFlags_NoSavedSettings);
  Levels();
  Reload();
  AdNetworkButtons();
  MediationButtons();
  Profile();
  ImGui::End();
}

void DeveloperPanel::Levels() {
  if (!Heading("Level select")) return;
  SelectableScenes scenes = ListSelectableScenes(engine_);
  std::string active = engine_.GetActiveScene().name;
  std::string picked;
  // The body runs only while the list is unfolded, and EndCombo may be called only when BeginCombo
  // returned true.
  if (ImGui::BeginCombo("scene", active.c_str(), ImGuiComboFlags_HeightLarge)) {
    SceneItems(scenes.cycle, active, picked);
    ImGui::Separator();
    SceneItems(scenes.sandboxes, active, picked);
    ImGui::EndCombo();
  }
  // Filled only in the frame of a click, so a scene is selected once per pick.
  if (!picked.empty()) {
    Status st = SelectScene(engine_, picked);
    levelMessage_ = st ? "opening " + picked : st.error();
    if (st) {  // what the last reload said was about the scene being left
      reloadMessage_.clear();
      reloadProblems_.clear();
      showProblems_ = false;
    }
  }
  Hint("A level of the cycle becomes the stored level; a sandbox leaves it.");
  if (!levelMessage_.empty()) ImGui::TextUnformatted(levelMessage_.c_str());
}

void DeveloperPanel::Reload() {
  if (!Heading("Hot reload")) return;
  if (ImGui::Button("Reload the scene from disk (F5)")) reloadAsked_ = true;
  Hint("Its prefabs, materials and sounds too; the camera stays.");
  if (reloadMessage_.empty()) return;
  ImGui::TextColored(reloadFailed_ ? kBad : kGood, "%s", reloadMessage_.c_str());
  if (!showProblems_) ProblemLines(reloadProblems_);  // else its own window has them
}

// A failed reload says why on screen, with the panel open or not.
void DeveloperPanel::ReloadProblems() {
  if (!showProblems_) return;
  const ImGuiIO& io = ImGui::GetIO();
  // Top right, beside the panel and below the HUD's settings button.
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 12, io.DisplaySize.y * 0.16f),
                          ImGuiCond_Appearing, ImVec2(1, 0));
  // Height 0 fits the window to its lines. Both conditions are Appearing, so the player may move
  // it while it is up, and it is placed afresh the next time it shows.
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.47f, 0), ImGuiCond_Appearing);
  ImGui::Begin("Hot reload failed (F5)", &showProblems_, ImGuiWindowFlags_NoSavedSettings);
  ImGui::TextColored(kBad, "%s", reloadMessage_.c_str());
  ProblemLines(reloadProblems_);
  ImGui::End();
}

void DeveloperPanel::AdNetworkButtons() {
  if (!Heading("Ad network")) return;
  AdMob* m = AdMob::Instance.get();
  if (!m) {
    ImGui::TextDisabled("No ad-network manager in this run.");
    return;
  }
  ImGui::TextUnformatted("Standard banner");
  // ImGui hides what follows ## but counts it in the button's identity. Without it the two Show
  // buttons, standard and big, would share one identity within this window, and so would the two
  // Hide buttons.
  Buttons(*m, {{"Show##std", [](AdMob& a) { a.ShowBanner(); }},
               {"Show without request", [](AdMob& a) { a.ShowWithoutRequestBanner(); }},
               {"Hide##std", [](AdMob& a) { a.HideBanner(); }}});
  ImGui::TextUnformatted("Big banner (300 x 250)");
  Buttons(*m, {{"Request##big", [](AdMob& a) { a.RequestBigBanner(); }},
               {"Show##big", [](AdMob& a) { a.ShowBigbanner(); }},
               {"Hide##big", [](AdMob& a) { a.HideBigBanner(false); }}});
  ImGui::TextUnformatted("Full-screen");
  Buttons(*m, {{"Interstitial", [](AdMob& a) { a.ShowInterstitial(); }},
               {"Rewarded", [](AdMob& a) { a.ShowRewardedAdmob(); }},
               {"App-open", [](AdMob& a) { a.ShowAppOpenAd(); }},
               {"Ad inspector", [](AdMob& a) { a.OpenAdInspector(); }}});
  ImGui::TextDisabled("A first press requests the ad; the next one shows it.");
}

void DeveloperPanel::MediationButtons() {
  if (!Heading("Mediation")) return;
  if (ImGui::Button("Start app-open ads")) ads::InitializeMediationAppOpen();
  ImGui::SameLine();
  if (ImGui::Button("Show app-open if ready")) ads::ShowMediationAppOpen();
}

void DeveloperPanel::Profile() {
  if (!Heading("SDK profile in force")) return;
  auto* profile = engine_.GetSystem<sdk::SdkProfile>();
  if (!profile) {
    ImGui::TextDisabled("No SDK profile in this run.");
    return;
  }
  // ImGui edits these buffers in place; each holds up to 95 characters and the terminator.
  ImGui::InputText("key", key_, sizeof key_);
  ImGui::InputText("value", value_, sizeof value_);
  if (ImGui::Button("Apply")) {
    // On success the message follows the value field: key "a" with value "1" reads "a = 1", and
    // with an empty value "a unset".
    Status st = ChangeProfileKey(*profile, key_, value_);
    failed_ = !st;
    message_ =
        st ? std::string(key_) + (value_[0] ? " = " + std::string(value_) : " unset") : st.error();
  }
  ImGui::SameLine();
  ImGui::TextDisabled("empty value: back to the default");
  if (!message_.empty()) ImGui::TextColored(failed_ ? kBad : kGood, "%s", message_.c_str());
  // Size 0 by 0 takes all the room left in the panel, so this list has to come last.
  ImGui::BeginChild("profile", ImVec2(0, 0), true);
  for (const ProfileRow& row : ProfileInForce(*profile)) {
    // A click on a row picks its key for a change.
    std::string line = row.key + " = " + row.value + (row.set ? "" : "  (default)");
    // Marks the row whose key equals the key field, whether it was clicked or typed.
    if (ImGui::Selectable(line.c_str(), std::strcmp(key_, row.key.c_str()) == 0)) {
      std::snprintf(key_, sizeof key_, "%s", row.key.c_str());
      std::snprintf(value_, sizeof value_, "%s", row.value.c_str());
    }
  }
  ImGui::EndChild();
}

}  // namespace rf::app
