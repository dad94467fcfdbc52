// The settings window: the sound and vibration switches with their "off"
// markers and labels, and the privacy-policy link. The switches live in the
// stored preferences (through GameManager); this component keeps no state.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace rf {
class Text;
}

// The instant replay's switch: our own key, read by the window's replay only; on unless 0.
inline constexpr const char* kInstantReplayKey = "instantReplay";

class Settings : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> offSoundBar;       // shown while sound is off
  rf::Ref<rf::GameObject> offVibrationsBar;  // shown while vibration is off
  rf::Ref<rf::Text> soundText;
  rf::Ref<rf::Text> vibrationsText;
  rf::Ref<rf::Text> replayText;  // says where the replay went
  rf::Ref<rf::Text> instantReplayText;

  void Awake() override;

  void SoundONOFF();
  void VibrationONOFF();
  // The replay of the break on the level-complete screen, in a window.
  void InstantReplayONOFF();
  void PrivacyPolicy();
  // Writes this session's input, up to now, as a replay for a bug report.
  void SaveReplay();
  // Controls of the window with nothing behind them.
  void ShowConcent() {}
  void ShowingBigBanner() {}
  void HidingBigBanner() {}

 private:
  void ShowSound(bool on);
  void ShowVibration(bool on);
  void ShowInstantReplay(bool on);
};

// A screen component with no behaviour.
class SettingMenu : public rf::Behaviour {};

// The privacy-policy address from content/settings/privacy.json
// ({"privacyPolicyUrl": "https://..."}); the error names the file and the key.
rf::Result<std::string> LoadPrivacyPolicyAddress(const std::string& contentDir);
