#include "app/developer_panel.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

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
  void (*run)(AdMob&);
};

void Buttons(AdMob& m, std::initializer_list<Action> actions) {
  bool first = true;
  for (const Action& a : actions) {
    if (!first) ImGui::SameLine();
    first = false;
    if (ImGui::Button(a.label)) a.run(m);
  }
}

bool Heading(const char* text) {
  return ImGui::CollapsingHeader(text, ImGuiTreeNodeFlags_DefaultOpen);
}

}  // namespace

void DeveloperPanel::Render() {
  auto* ui = engine_.GetSystem<UiSystem>();
  if (!ui || !ui->drawing()) return;
  if (Input::GetKeyDown(KeyCode::F9)) open_ = !open_;
  if (!open_) return;
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y - 24),
                           ImGuiCond_FirstUseEver);
  ImGui::Begin("Developer panel (F9)", &open_, ImGuiWindowFlags_NoSavedSettings);
  AdNetworkButtons();
  MediationButtons();
  Profile();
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
  ImGui::InputText("key", key_, sizeof key_);
  ImGui::InputText("value", value_, sizeof value_);
  if (ImGui::Button("Apply")) {
    Status st = ChangeProfileKey(*profile, key_, value_);
    failed_ = !st;
    message_ =
        st ? std::string(key_) + (value_[0] ? " = " + std::string(value_) : " unset") : st.error();
  }
  ImGui::SameLine();
  ImGui::TextDisabled("empty value: back to the default");
  if (!message_.empty())
    ImGui::TextColored(failed_ ? ImVec4(1, 0.4f, 0.4f, 1) : ImVec4(0.5f, 1, 0.5f, 1), "%s",
                       message_.c_str());
  ImGui::BeginChild("profile", ImVec2(0, 0), true);
  for (const ProfileRow& row : ProfileInForce(*profile)) {
    // A click on a row picks its key for a change.
    std::string line = row.key + " = " + row.value + (row.set ? "" : "  (default)");
    if (ImGui::Selectable(line.c_str(), std::strcmp(key_, row.key.c_str()) == 0)) {
      std::snprintf(key_, sizeof key_, "%s", row.key.c_str());
      std::snprintf(value_, sizeof value_, "%s", row.value.c_str());
    }
  }
  ImGui::EndChild();
}

}  // namespace rf::app
