#include "game/flow/game_manager.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/kits/haptics/haptics.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics.h"
#include "game/ads/ad_mob.h"
#include "game/ads/touch_ad.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/firebasecall.h"
#include "game/flow/level_manager.h"
#include "game/flow/utils.h"
#include "game/ragdoll/force_point.h"
#include "game/ragdoll/select_nearest_joint.h"

using namespace rf;

namespace {
constexpr int kCycleModulus = 52;     // the setter's modulus
constexpr int kLevelsInCycle = 51;    // indices 0..50; 51 is never kept
constexpr int kRateUsLevelIndex = 9;  // the tenth level
constexpr int kLevelKeyDefault = 0;

// A stored index outside the cycle (a kill between the advance's two writes,
// an edited file) is read as the advance's wrap would leave it: the setter's
// modulus, then 51 -> 0; anything below the cycle is its start.
int IndexInCycle(int stored) {
  if (stored < 0) return 0;
  int index = stored % kCycleModulus;
  return index == kLevelsInCycle ? 0 : index;
}

// The caption's number stops at the largest 32-bit value rather than wrap to a
// negative "Level"; no player gets there, but a stored value can.
int NextCaptionNumber(int n) { return n < std::numeric_limits<int32_t>::max() ? n + 1 : n; }
}  // namespace

// ---------------------------------------------------------------- stored values

int GameManager::currentLevel() {
  if (instance && instance->startIndex_ >= 0) return instance->startIndex_;
  return IndexInCycle(PlayerPrefs::GetInt("CurrentLevel", kLevelKeyDefault));
}
void GameManager::setCurrentLevel(int index) {
  if (instance) instance->startIndex_ = -1;
  PlayerPrefs::SetInt("CurrentLevel", index % kCycleModulus);
}
int GameManager::currentLevelText() {
  if (instance && instance->startText_ >= 0) return instance->startText_;
  return PlayerPrefs::GetInt("currentLevelText", 1);
}
void GameManager::setCurrentLevelText(int n) {
  if (instance) instance->startText_ = -1;
  PlayerPrefs::SetInt("currentLevelText", n);
}
int GameManager::levelCleared() { return PlayerPrefs::GetInt("levelCleared", 0); }
void GameManager::setLevelCleared(int v) { PlayerPrefs::SetInt("levelCleared", v); }
int GameManager::isSoundEnabled() { return PlayerPrefs::GetInt("isSoundEnabled", 1); }
void GameManager::setIsSoundEnabled(int v) { PlayerPrefs::SetInt("isSoundEnabled", v); }
int GameManager::isHapticEnabled() { return PlayerPrefs::GetInt("isHapticEnabled", 1); }
void GameManager::setIsHapticEnabled(int v) { PlayerPrefs::SetInt("isHapticEnabled", v); }

std::string GameManager::LevelSceneName(int index) {
  return utils::scenePrefix + fmt::format("{:03d}", int64_t{index} + 1);
}

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
  if (instance && instance.get() != this) {
    Destroy(&gameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
  engine().onSceneLoadFailed = [this](const std::string& scene, const std::string& error) {
    ShowLoadError("Level " + scene + " could not be loaded:\n" + error);
  };
}

void GameManager::OnDestroy() {
  if (instance.get() == this) engine().onSceneLoadFailed = nullptr;
}

// A level scene that loaded without its controller cannot be played: say so.
// Any other scene opened at start plays without the loading overlay.
void GameManager::Update() {
  // Escape is the desktop's way to the settings window.
  if (settingsWindow && Input::GetKeyDown(KeyCode::Escape))
    settingsWindow->SetActive(!settingsWindow->activeSelf());
  Scene active = SceneManager::GetActiveScene();
  if (active.id.handle == checkedSceneHandle_) return;
  checkedSceneHandle_ = active.id.handle;
  if (!active.name.starts_with(utils::scenePrefix)) {
    // A scene outside the cycle (the sandbox) has no LevelManager to lift the
    // overlay, and no level number: its own title stands alone.
    if (startScene.empty() || active.name != startScene) return;
    if (loadingPanel) loadingPanel->SetActive(false);
    if (LevelText) LevelText->text.clear();
    return;
  }
  if (!LevelManager::instance) {
    Debug::LogError("level " + active.name + " has no LevelManager");
    ShowLoadError("Level " + active.name + " has no LevelManager.");
  } else if (loadErrorPanel) {
    loadErrorPanel->SetActive(false);
  }
}

void GameManager::ShowLoadError(const std::string& message) {
  if (loadErrorText) loadErrorText->text = message;
  if (loadErrorPanel) loadErrorPanel->SetActive(true);
  if (loadingPanel) loadingPanel->SetActive(false);
}

void GameManager::Start() {
  for (int i = 0; i < kLevelsInCycle && !startScene.empty(); ++i) {
    if (LevelSceneName(i) != startScene) continue;
    startIndex_ = i;
    startText_ = i + 1;
  }
  SceneManager::LoadSceneAsync(startScene.empty() ? LevelSceneName(LevelToPlay()) : startScene);
  ShowLevelCaption();
  HideFingerAndSettings();
  IsCharAbTest = true;
  Haptics::Init();
}

void GameManager::ShowLevelCaption() {
  if (LevelText) LevelText->text = "Level " + std::to_string(currentLevelText());
}

void GameManager::HideFingerAndSettings() {
  if (fingerIcon) fingerIcon->gameObject().SetActive(false);
  if (settingsWindow) settingsWindow->SetActive(false);
}

// ---------------------------------------------------------------- level advance

// Says once per bad value when the stored index is not one of the cycle's.
int GameManager::LevelToPlay() {
  if (startIndex_ >= 0) return startIndex_;
  int stored = PlayerPrefs::GetInt("CurrentLevel", kLevelKeyDefault);
  int index = IndexInCycle(stored);
  if (index != stored && warnedStoredLevel_ != stored) {
    warnedStoredLevel_ = stored;
    Debug::LogWarning(
        fmt::format("stored CurrentLevel {} is outside the level cycle 0..{}; playing {}", stored,
                    kLevelsInCycle - 1, LevelSceneName(index)));
  }
  return index;
}

// The writes of one advance reach the file together (the store saves once a
// frame), so a kill never leaves index 51 or a caption one off.
void GameManager::AdvanceLevel() {
  int next = LevelToPlay() + 1;
  setCurrentLevel(next);
  setCurrentLevelText(NextCaptionNumber(currentLevelText()));
  if (next == kLevelsInCycle) setCurrentLevel(0);
  SceneManager::LoadSceneAsync(LevelSceneName(currentLevel()));
  ShowLevelCaption();
  HideFingerAndSettings();
}

void GameManager::GoToNextLevel() { AdvanceLevel(); }

void GameManager::GoToNextLevel2() {
  if (LoadNxtLvl != 0) return;
  LoadNxtLvl = 1;
  AdvanceLevel();
  firebasecall* fb = firebasecall::Instance.get();
  AnalyticsManager* am = AnalyticsManager::instance.get();
  if (fb && fb->firebaseInitialized && am) am->ProgressionEvent(2, currentLevel());
}

void GameManager::NewLoadScene() {
  LevelManager* lm = LevelManager::instance.get();
  if (lm && lm->nextLoaded) return;
  if (lm) lm->nextLoaded = true;
  Invoke("GoToNextLevel2", 1.8f);
  Debug::Log("Load Next Scene");
}

// ---------------------------------------------------------------- the win

void GameManager::Win() {
  if (isWin) return;
  ReleaseRagdollPinning();
  isWin = true;
  if (breakRagdoll) breakRagdoll->Play();
  if (settingBtn) settingBtn->SetActive(false);
  if (retryBtn) retryBtn->SetActive(false);
  if (CameraShake) CameraShake->setEnabled(true);
  if (LevelManager* lm = levelManager.get()) {
    lm->PlayRagdollBreakParticles();
    lm->BreakObjects();
    lm->ControllerOff();
  }
  Invoke("VibRun", 0.5f);
  Invoke("ParticlesCofetti", 1.5f);
  Invoke("nextLevel", 3.0f);
  RequestCollapsibleAfterWin();
}

// Wins at indices 5, 10, ..., 50 ask for a collapsible banner for the next
// fifth level, unless one is already on its way.
void GameManager::RequestCollapsibleAfterWin() {
  int index = LevelToPlay();
  if (index < 5 || index % 5 != 0 || AdMob::isCollapsibleBannerRequested) return;
  if (AdMob* admob = AdMob::Instance.get()) admob->RequestCollapsibleBannerAd();
}

// Not gated by the vibration switch: the switch is stored and shown only.
void GameManager::VibRun() { Haptics::Play(); }

void GameManager::ParticlesCofetti() {
  if (LevelScreen) LevelScreen->SetActive(true);
  GameObject* cam = engine().FindWithTag("MainCamera");
  if (!cam) {
    Debug::LogError("MainCamera not found!");
    return;
  }
  if (!winParticles) return;
  Vector3 pos = cam->transform().position();
  Quaternion rot = cam->transform().rotation();
  GameObject& confetti = Instantiate(*winParticles, pos, rot);
  confetti.SetActive(true);  // the template waits inactive in the start-up scene
  confetti.transform().SetParent(&cam->transform(), true);
  confetti.transform().setLocalPosition({0, 1.2f, 3});
  confetti.transform().setLocalRotation(rot);
}

void GameManager::nextLevel() {
  if (LoadNxtLvlfirst != 0) return;
  LoadNxtLvlfirst = 1;
  if (LevelToPlay() != kRateUsLevelIndex) {
    PassInterstitialGate();
    return;
  }
  if (PlayerPrefs::GetInt("RatedLevel", 0) != 0) {
    GoToNextLevel();
    return;
  }
  ShowRateUsPanel();
  PlayerPrefs::SetInt("RatedLevel", 1);
}

// The gate shows an interstitial (whose close moves on) or moves on at once.
// A start-up scene without one must not strand the player on a won level.
void GameManager::PassInterstitialGate() {
  if (TouchAd* gate = TouchAd::Instance.get()) {
    gate->InterShowForABTest("next_level_inter");
    return;
  }
  Debug::LogWarning("no interstitial gate (TouchAd): the level moves on");
  NewLoadScene();
}

void GameManager::ShowRateUsPanel() {
  if (rateUsPanelParent) rateUsPanelParent->SetActive(true);
  if (rateUsPanel) rateUsPanel->SetActive(true);
  if (rateUsPanelEvent)
    engine().CallByName(*rateUsPanelEvent, "OnEnableRateScript", nullptr, "GameManager");
}

// ---------------------------------------------------------------- HUD buttons

void GameManager::OnUIBtn() {
  if (settingBtn && retryBtn) settingBtn->SetActive(true);
  if (retryBtn) retryBtn->SetActive(true);
  if (LevelScreen) LevelScreen->SetActive(false);
}

void GameManager::OffFingerIcon() {
  if (fingerIcon) fingerIcon->gameObject().SetActive(false);
  if (settingBtn) settingBtn->SetActive(false);
  if (retryBtn) retryBtn->SetActive(false);
}

void GameManager::prevLevel() {
  // The cycle has no level before the first: stay there rather than store -1.
  int index = LevelToPlay();
  if (index <= 0) {
    Debug::LogWarning("already at the first level");
    return;
  }
  setCurrentLevel(index - 1);
  setCurrentLevelText(currentLevel() + 1);
  SceneManager::LoadScene(LevelSceneName(currentLevel()));
  ShowLevelCaption();
  HideFingerAndSettings();
}

void GameManager::reloadLevel() {
  SceneManager::LoadScene(LevelSceneName(LevelToPlay()));
  isWin = false;
  ShowLevelCaption();
  HideFingerAndSettings();
}

void GameManager::StartLevel() {
  ShowLevelCaption();
  HideFingerAndSettings();
}

void GameManager::reloadScene() { SceneManager::LoadScene(SceneManager::GetActiveScene().name); }

void GameManager::CompleteLevel() {
  if (completePanel) completePanel->SetActive(true);
}

void GameManager::OnInternetCheck() {
  if (InterNetCheck) InterNetCheck->SetActive(true);
}

void GameManager::CheckCharAbTest() { IsCharAbTest = true; }

// Drops the pinning of the ragdoll that broke, as the drag controller knows it.
void GameManager::ReleaseRagdollPinning() {
  forcePoint* fp = forcePoint::instance.get();
  if (!fp) return;  // a level driven by another controller
  float chosen = fp->selectNearestJoint ? fp->selectNearestJoint->choosenRagdoll : 0;
  RagdollPuppet* puppet = nullptr;
  if (!fp->istheretwoBody || chosen == 1)
    puppet = fp->ragdollPuppet.get();
  else if (chosen == 2)
    puppet = fp->ragdollPuppet1.get();
  if (!puppet) return;
  puppet->setPinWeight(0.01f);
  puppet->setPinPower(0.01f);
}

// ---------------------------------------------------------------- registration

RF_COMPONENT(GameManager, Behaviour) {
  t.staticField("instance", &GameManager::instance);
  t.staticField("CameraShake", &GameManager::CameraShake);
  t.staticProperty("currentLevel", &GameManager::currentLevel, &GameManager::setCurrentLevel);
  t.staticProperty("currentLevelText", &GameManager::currentLevelText,
                   &GameManager::setCurrentLevelText);
  t.staticProperty("levelCleared", &GameManager::levelCleared, &GameManager::setLevelCleared);
  t.staticProperty("isSoundEnabled", &GameManager::isSoundEnabled, &GameManager::setIsSoundEnabled);
  t.staticProperty("isHapticEnabled", &GameManager::isHapticEnabled,
                   &GameManager::setIsHapticEnabled);
  t.field("rateUsPanelEvent", &GameManager::rateUsPanelEvent);
  t.field("loadingPanel", &GameManager::loadingPanel);
  t.field("completePanel", &GameManager::completePanel);
  t.field("breakRagdoll", &GameManager::breakRagdoll);
  t.field("levelManager", &GameManager::levelManager);
  t.field("settingsWindow", &GameManager::settingsWindow);
  t.field("rateUsPanel", &GameManager::rateUsPanel);
  t.field("rateUsPanelParent", &GameManager::rateUsPanelParent);
  t.field("InterNetCheck", &GameManager::InterNetCheck);
  t.field("settingBtn", &GameManager::settingBtn);
  t.field("retryBtn", &GameManager::retryBtn);
  t.field("LevelScreen", &GameManager::LevelScreen);
  t.field("winParticles", &GameManager::winParticles);
  t.field("LevelText", &GameManager::LevelText);
  t.field("fingerIcon", &GameManager::fingerIcon);
  t.field("loadErrorPanel", &GameManager::loadErrorPanel);
  t.field("loadErrorText", &GameManager::loadErrorText);
  t.field("isWin", &GameManager::isWin);
  t.field("IsCharAbTest", &GameManager::IsCharAbTest);
  t.field("LoadNxtLvlfirst", &GameManager::LoadNxtLvlfirst);
  t.field("LoadNxtLvl", &GameManager::LoadNxtLvl);
  for (auto [name, fn] : {std::pair{"Win", &GameManager::Win},
                          {"VibRun", &GameManager::VibRun},
                          {"ParticlesCofetti", &GameManager::ParticlesCofetti},
                          {"nextLevel", &GameManager::nextLevel},
                          {"NewLoadScene", &GameManager::NewLoadScene},
                          {"GoToNextLevel2", &GameManager::GoToNextLevel2},
                          {"GoToNextLevel", &GameManager::GoToNextLevel},
                          {"ShowRateUsPanel", &GameManager::ShowRateUsPanel},
                          {"OnUIBtn", &GameManager::OnUIBtn},
                          {"OffFingerIcon", &GameManager::OffFingerIcon},
                          {"prevLevel", &GameManager::prevLevel},
                          {"reloadLevel", &GameManager::reloadLevel},
                          {"StartLevel", &GameManager::StartLevel},
                          {"reloadScene", &GameManager::reloadScene},
                          {"CompleteLevel", &GameManager::CompleteLevel},
                          {"OnInternetCheck", &GameManager::OnInternetCheck},
                          {"CheckCharAbTest", &GameManager::CheckCharAbTest}})
    t.op(name, fn);
}
