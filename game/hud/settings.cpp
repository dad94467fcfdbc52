/*
 * Connects the settings window's buttons to stored preferences, the listener volume, a web link
 * and the replay saver. Awake brings the window in line with what was stored. After that, each
 * toggle reads the stored value, flips it, stores it and refreshes its label through a Show
 * helper, so the stored value stays the only source of truth. The link and the replay get a Result
 * and report its error instead of going on.
 */
#include "game/hud/settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/game_api.h"
#include "engine/core/replay_saver.h"
#include "engine/platform/browser.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics.h"
#include "game/flow/game_manager.h"

using namespace rf;

namespace {

// Awake tests these keys directly while the toggles go through GameManager, so both sides have to
// use the same names.
constexpr const char* kSoundKey = "isSoundEnabled";
constexpr const char* kHapticKey = "isHapticEnabled";
constexpr const char* kPrivacyFile = "settings/privacy.json";
constexpr const char* kPrivacyKey = "privacyPolicyUrl";

void SetActive(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void SetLabel(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// HasKey separates a stored 0 from a key never written: 0 gives true, 1 or an absent key gives
// false.
bool StoredZero(const char* key) {
  return PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key) == 0;
}

// rfind from position 0 is a prefix test. It is case-sensitive and looks at nothing after the
// scheme.
bool IsWebAddress(const std::string& s) {
  return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0;
}

}  // namespace

void Settings::Awake() {
  // Absent keys leave the window as authored; only a stored 0 changes it.
  if (StoredZero(kSoundKey)) {
    GameManager::setIsSoundEnabled(0);
    AudioListener::setVolume(0);
    ShowSound(false);
  }
  if (StoredZero(kHapticKey)) {
    GameManager::setIsHapticEnabled(0);
    ShowVibration(false);
  }
  // Fills in the default on a first run, so the first press of VibrationONOFF turns vibration off.
  if (!PlayerPrefs::HasKey(kHapticKey)) GameManager::setIsHapticEnabled(1);
  if (StoredZero(kInstantReplayKey)) ShowInstantReplay(false);
}

// The marker is the inverse of the switch: it shows only while sound is off.
void Settings::ShowSound(bool on) {
  SetLabel(soundText, on ? "Sound: ON" : "Sound: OFF");
  SetActive(offSoundBar, !on);
}

void Settings::ShowVibration(bool on) {
  SetLabel(vibrationsText, on ? "Vibration: ON" : "Vibration: OFF");
  SetActive(offVibrationsBar, !on);
}

void Settings::ShowInstantReplay(bool on) {
  SetLabel(instantReplayText, on ? "Instant replay: ON" : "Instant replay: OFF");
}

void Settings::SoundONOFF() {
  bool turnOn = GameManager::isSoundEnabled() == 0;
  GameManager::setIsSoundEnabled(turnOn ? 1 : 0);
  // The volume is either 0 or 1; a level in between is not restored.
  AudioListener::setVolume(turnOn ? 1.0f : 0.0f);
  ShowSound(turnOn);
}

// Stored and shown only: the win's vibration does not consult it.
void Settings::VibrationONOFF() {
  bool turnOn = GameManager::isHapticEnabled() == 0;
  GameManager::setIsHapticEnabled(turnOn ? 1 : 0);
  ShowVibration(turnOn);
}

void Settings::InstantReplayONOFF() {
  // The default of 1 makes an absent key count as on, so the first press stores 0.
  bool turnOn = PlayerPrefs::GetInt(kInstantReplayKey, 1) == 0;
  PlayerPrefs::SetInt(kInstantReplayKey, turnOn ? 1 : 0);
  ShowInstantReplay(turnOn);
}

void Settings::PrivacyPolicy() {
  // Read again on each press; on an error the message is logged and no page opens.
  Result<std::string> address = LoadPrivacyPolicyAddress(engine().contentDir);
  if (!address) {
    Debug::LogError(address.error());
    return;
  }
  (void)Application::OpenURL(*address);
}

void Settings::SaveReplay() {
  // The saver is optional, and its absence is told to the player rather than logged.
  auto* saver = engine().GetSystem<ReplaySaver>();
  if (!saver) {
    SetLabel(replayText, "Nothing is recorded in this run");
    return;
  }
  Result<std::string> path = saver->SaveReplay();
  if (!path) {
    Debug::LogWarning("replay not saved: " + path.error());
    SetLabel(replayText, "Replay not saved");
    return;
  }
  SetLabel(replayText, "Replay saved to " + *path);
}

Result<std::string> LoadPrivacyPolicyAddress(const std::string& contentDir) {
  const std::string path = contentDir + "/" + kPrivacyFile;
  std::ifstream in(path);
  if (!in) return Error{path + ": cannot be read"};
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) return Error{path + ": not valid JSON"};
  // The object test has to precede the lookup: operator[] on a non-const object would insert a
  // missing key as null.
  if (!doc.is_object() || !doc.contains(kPrivacyKey))
    return Error{path + ": missing \"" + kPrivacyKey + "\""};
  const nlohmann::json& value = doc[kPrivacyKey];
  // The type is tested first because get<std::string> throws on any other type.
  if (!value.is_string() || !IsWebAddress(value.get<std::string>()))
    return Error{path + ": \"" + kPrivacyKey + "\" must be an http:// or https:// address"};
  return value.get<std::string>();
}

RF_COMPONENT(Settings, Behaviour) {
  t.field("offSoundBar", &Settings::offSoundBar);
  t.field("offVibrationsBar", &Settings::offVibrationsBar);
  t.field("soundText", &Settings::soundText);
  t.field("vibrationsText", &Settings::vibrationsText);
  t.field("replayText", &Settings::replayText);
  t.field("instantReplayText", &Settings::instantReplayText);
  t.op("SoundONOFF", &Settings::SoundONOFF);
  t.op("VibrationONOFF", &Settings::VibrationONOFF);
  t.op("InstantReplayONOFF", &Settings::InstantReplayONOFF);
  t.op("PrivacyPolicy", &Settings::PrivacyPolicy);
  t.op("SaveReplay", &Settings::SaveReplay);
  t.op("ShowConcent", &Settings::ShowConcent);
  t.op("ShowingBigBanner", &Settings::ShowingBigBanner);
  t.op("HidingBigBanner", &Settings::HidingBigBanner);
}

RF_COMPONENT(SettingMenu, Behaviour) {}
