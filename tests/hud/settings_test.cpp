/*
 * Wakes Settings against chosen stored preferences, presses its switches and compares the stored
 * key, the label, the off marker and, for sound, the listener's volume. The fixture stores the
 * keys before the window becomes active, because the start reads them, and later presses work on
 * that state. The second half checks the registry names and the privacy link, which reads its
 * address from a JSON file in the content folder and traces the opened URL.
 */
#include "game/hud/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/core/game_api.h"
#include "engine/core/registry.h"
#include "engine/ui/graphics.h"
#include "game/flow/game_manager.h"
#include "tests/hud/hud_world.h"

using namespace rf;
using hud_testing::World;

namespace {

// The settings window as the start-up scene authors it: both switches on.
struct SettingsWindow : ::testing::Test {
  World w;
  GameObject* window = nullptr;
  GameObject* offSound = nullptr;
  GameObject* offVibration = nullptr;
  Text* soundLabel = nullptr;
  Text* vibrationLabel = nullptr;
  Settings* settings = nullptr;

  // Stores the given keys, then lets the window wake.
  void Open(std::optional<int> sound, std::optional<int> haptic) {
    if (sound) PlayerPrefs::SetInt("isSoundEnabled", *sound);
    if (haptic) PlayerPrefs::SetInt("isHapticEnabled", *haptic);
    window = &w.Dormant("settingsWindow");
    offSound = &w.engine.CreateObject("offSoundBar", &window->transform());
    // The markers start hidden to match labels that say ON, so a shown marker must come from
    // Settings.
    offSound->SetActive(false);
    offVibration = &w.engine.CreateObject("offVibrationsBar", &window->transform());
    offVibration->SetActive(false);
    soundLabel = &w.engine.CreateObject("soundText", &window->transform()).AddComponent<Text>();
    soundLabel->text = "Sound: ON";
    vibrationLabel =
        &w.engine.CreateObject("vibrationsText", &window->transform()).AddComponent<Text>();
    vibrationLabel->text = "Vibration: ON";
    settings = &window->AddComponent<Settings>();
    settings->offSoundBar = offSound;
    settings->offVibrationsBar = offVibration;
    settings->soundText = soundLabel;
    settings->vibrationsText = vibrationLabel;
    // Everything is wired by now; the frame after it lets Settings run its start before a test
    // looks.
    window->SetActive(true);
    w.Frames(1);
  }
};

TEST_F(SettingsWindow, FirstStartKeepsTheAuthoredSoundAndStoresHapticsOn) {
  // A value that is neither 0 nor 1, so a start that wrote either one would show up.
  AudioListener::setVolume(0.6f);
  Open(std::nullopt, std::nullopt);
  EXPECT_EQ(soundLabel->text, "Sound: ON");
  EXPECT_FALSE(offSound->activeSelf());
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.6f) << "the volume is not touched";
  EXPECT_FALSE(PlayerPrefs::HasKey("isSoundEnabled")) << "the sound key gets no default write";
  ASSERT_TRUE(PlayerPrefs::HasKey("isHapticEnabled"));
  EXPECT_EQ(PlayerPrefs::GetInt("isHapticEnabled"), 1);
  EXPECT_EQ(vibrationLabel->text, "Vibration: ON");
}

TEST_F(SettingsWindow, StoredSoundZeroMutesOnStartAndOneToggleRestores) {
  Open(0, std::nullopt);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
  EXPECT_EQ(soundLabel->text, "Sound: OFF");
  EXPECT_TRUE(offSound->activeSelf());

  settings->SoundONOFF();
  EXPECT_EQ(PlayerPrefs::GetInt("isSoundEnabled"), 1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  EXPECT_EQ(soundLabel->text, "Sound: ON");
  EXPECT_FALSE(offSound->activeSelf());
}

TEST_F(SettingsWindow, StoredHapticZeroShowsOffAndIsNotOverwritten) {
  Open(std::nullopt, 0);
  // The fallback 7 would come back if the key were gone, so 0 proves a stored value.
  EXPECT_EQ(PlayerPrefs::GetInt("isHapticEnabled", 7), 0);
  EXPECT_EQ(vibrationLabel->text, "Vibration: OFF");
  EXPECT_TRUE(offVibration->activeSelf());
  EXPECT_EQ(soundLabel->text, "Sound: ON");
}

// One press of a switch, from each stored state; absent counts as enabled.
struct ToggleCase {
  const char* name;
  const char* key;
  std::optional<int> stored;
  // For sound this is also the volume expected after the press, 0 or 1.
  int storedAfter;
  const char* labelAfter;
  bool offMarkerAfter;
};

class SettingsToggle : public SettingsWindow, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(SettingsToggle, OnePressFlipsTheStoredSwitchLabelAndMarker) {
  const ToggleCase& c = GetParam();
  bool sound = std::string(c.key) == "isSoundEnabled";
  // Haptics stored 1 when testing sound, so only the key under test is absent.
  Open(sound ? c.stored : std::optional<int>(1), sound ? std::nullopt : c.stored);
  if (sound)
    settings->SoundONOFF();
  else
    settings->VibrationONOFF();
  w.Frames(1);
  // -1 is neither stored result, so a press that saved nothing fails here.
  EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.storedAfter);
  EXPECT_EQ((sound ? soundLabel : vibrationLabel)->text, c.labelAfter);
  EXPECT_EQ((sound ? offSound : offVibration)->activeSelf(), c.offMarkerAfter);
  if (sound) {
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.storedAfter);
  }
}

// Every name becomes part of a test name, so it must be unique and hold only letters and digits.
// SoundOddValue pins the rule that a stored 5 counts as on: one press makes it 0.
INSTANTIATE_TEST_SUITE_P(
    Switches, SettingsToggle,
    ::testing::Values(
        ToggleCase{"SoundAbsent", "isSoundEnabled", std::nullopt, 0, "Sound: OFF", true},
        ToggleCase{"SoundOn", "isSoundEnabled", 1, 0, "Sound: OFF", true},
        ToggleCase{"SoundOff", "isSoundEnabled", 0, 1, "Sound: ON", false},
        ToggleCase{"SoundOddValue", "isSoundEnabled", 5, 0, "Sound: OFF", true},
        ToggleCase{"VibrationAbsent", "isHapticEnabled", std::nullopt, 0, "Vibration: OFF", true},
        ToggleCase{"VibrationOn", "isHapticEnabled", 1, 0, "Vibration: OFF", true},
        ToggleCase{"VibrationOff", "isHapticEnabled", 0, 1, "Vibration: ON", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The instant replay's switch: on unless stored 0; the label follows it from the start.
TEST(SettingsInstantReplay, TheSwitchIsStoredAndShownFromTheStart) {
  struct Case {
    std::optional<int> stored;
    const char* labelAtStart;
    int storedAfterPress;
    const char* labelAfterPress;
  };
  const Case cases[] = {{std::nullopt, "Instant replay: ON", 0, "Instant replay: OFF"},
                        {1, "Instant replay: ON", 0, "Instant replay: OFF"},
                        {0, "Instant replay: OFF", 1, "Instant replay: ON"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    World world;
    if (c.stored) PlayerPrefs::SetInt(kInstantReplayKey, *c.stored);
    GameObject& win = world.Dormant("settingsWindow");
    Text& label =
        world.engine.CreateObject("instantReplayText", &win.transform()).AddComponent<Text>();
    // Authored as ON, so OFF in the last case must have been written by the start.
    label.text = "Instant replay: ON";
    Settings& s = win.AddComponent<Settings>();
    s.instantReplayText = &label;
    win.SetActive(true);
    world.Frames(1);
    EXPECT_EQ(label.text, c.labelAtStart);
    // Unlike haptics, whose key the start fills in with 1, this one stays absent until the first
    // press.
    EXPECT_EQ(PlayerPrefs::HasKey(kInstantReplayKey), c.stored.has_value()) << "no default write";
    s.InstantReplayONOFF();
    EXPECT_EQ(PlayerPrefs::GetInt(kInstantReplayKey, -1), c.storedAfterPress);
    EXPECT_EQ(label.text, c.labelAfterPress);
  }
}

TEST_F(SettingsWindow, TwoPressesComeBackToTheStart) {
  // Both keys start at 1: each first press stores 0 and each second press 1 again.
  Open(1, 1);
  settings->SoundONOFF();
  settings->SoundONOFF();
  settings->VibrationONOFF();
  settings->VibrationONOFF();
  EXPECT_EQ(PlayerPrefs::GetInt("isSoundEnabled"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("isHapticEnabled"), 1);
  EXPECT_EQ(soundLabel->text, "Sound: ON");
  EXPECT_EQ(vibrationLabel->text, "Vibration: ON");
  EXPECT_FALSE(offSound->activeSelf());
  EXPECT_FALSE(offVibration->activeSelf());
}

TEST(SettingsUnwired, MissingReferencesSkipTheirStepsButTheSwitchesStillWork) {
  World w;
  PlayerPrefs::SetInt("isSoundEnabled", 0);
  // No label or marker is set, so the volume and the preferences are the only effects to look at.
  auto& s = w.engine.CreateObject("bare").AddComponent<Settings>();
  w.Frames(1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
  s.SoundONOFF();
  s.VibrationONOFF();
  EXPECT_EQ(PlayerPrefs::GetInt("isSoundEnabled"), 1);
  // Nothing was stored for haptics before the start, which counts as on, so one press gives 0.
  EXPECT_EQ(PlayerPrefs::GetInt("isHapticEnabled"), 0);
}

TEST(SettingsRegistry, ScenesReachTheFieldsAndControlsByName) {
  const TypeInfo* t = Registry::Get().Find("Settings");
  ASSERT_NE(t, nullptr);
  // Scenes and buttons refer to these as strings, so a renamed or unregistered one still compiles
  // and is noticed only when looked up.
  for (const char* f : {"offSoundBar", "offVibrationsBar", "soundText", "vibrationsText"})
    EXPECT_NE(t->FindField(f), nullptr) << f;
  for (const char* op : {"SoundONOFF", "VibrationONOFF", "PrivacyPolicy", "ShowConcent",
                         "ShowingBigBanner", "HidingBigBanner"})
    EXPECT_NE(t->FindOp(op), nullptr) << op;
  EXPECT_NE(Registry::Get().Find("SettingMenu"), nullptr);
}

// ---------------------------------------------------------------- privacy policy

struct PrivacyLink : ::testing::Test {
  // Declared before w, so it is destroyed after it and the folder outlasts the engine and its open
  // trace.
  hud_testing::TempDir dir;
  World w;
  std::string traceFile;
  void SetUp() override {
    traceFile = dir / "trace.jsonl";
    ASSERT_TRUE(w.engine.trace().Open(traceFile));
    std::filesystem::create_directories(dir.path / "content/settings");
    // From here on the link reads the test's own setting; World has already used the former folder
    // to install its systems.
    w.engine.contentDir = dir / "content";
  }
  void WriteSetting(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the link reads it.
    std::ofstream(dir / "content/settings/privacy.json") << text;
  }
  std::vector<nlohmann::json> Opened() {
    // Closes the trace before reading it, so this belongs after the last press; later calls would
    // go unrecorded.
    w.engine.trace().Close();
    return hud_testing::TraceLines(traceFile, "sdk");
  }
};

TEST_F(PrivacyLink, OpensTheConfiguredAddressAndTracesIt) {
  WriteSetting(R"({"privacyPolicyUrl": "https://example.org/legal?x=1&y=two words"})");
  auto& s = w.engine.CreateObject("settingsWindow").AddComponent<Settings>();
  s.PrivacyPolicy();
  auto lines = Opened();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["sdk"], "browser");
  EXPECT_EQ(lines[0]["call"], "OpenURL");
  EXPECT_EQ(lines[0]["args"]["url"], "https://example.org/legal?x=1&y=two words");
}

TEST_F(PrivacyLink, ABrokenSettingIsLoggedWithItsFileAndOpensNothing) {
  struct Case {
    const char* text;  // null: no file
    const char* says;
  } cases[] = {
      {nullptr, "cannot be read"},
      {"{not json", "not valid JSON"},
      {R"({"other": 1})", "missing \"privacyPolicyUrl\""},
      {R"({"privacyPolicyUrl": 42})", "must be an http:// or https:// address"},
      {R"({"privacyPolicyUrl": "-x file:///etc"})", "must be an http:// or https:// address"}};
  // One Settings serves every case, which also shows that the file is read anew on each press.
  auto& s = w.engine.CreateObject("settingsWindow").AddComponent<Settings>();
  for (const Case& c : cases) {
    // Takes away the previous case's file, so the case without one holds wherever it stands in the
    // table; removing a file that is not there is no error.
    std::filesystem::remove(dir / "content/settings/privacy.json");
    if (c.text) WriteSetting(c.text);
    w.logs.clear();
    s.PrivacyPolicy();
    ASSERT_EQ(w.logs.size(), 1u) << (c.text ? c.text : "no file");
    EXPECT_NE(w.logs[0].find("settings/privacy.json"), std::string::npos) << w.logs[0];
    EXPECT_NE(w.logs[0].find(c.says), std::string::npos) << w.logs[0];
  }
  // Read once for all five cases: no refused setting reached the browser call.
  EXPECT_TRUE(Opened().empty());
}

TEST(PrivacySetting, TheShippedSettingHoldsAWebAddress) {
  const char* root = std::getenv("RF_SOURCE_DIR");
  std::string content = std::string(root ? root : ".") + "/content";
  Result<std::string> address = LoadPrivacyPolicyAddress(content);
  ASSERT_TRUE(address) << address.error();
  EXPECT_EQ(address->rfind("https://", 0), 0u) << *address;
}

}  // namespace
