// breakRagdoll: the win's sound here; BreakRagdoll: the trigger that breaks a whole ragdoll.
// CameraShake: the slot here where the level's cameraShake component registers itself.
// reloadScene: a button operation here; ReloadScene: the reload component, by build index.
// The one object that lives for the whole run: the player's place in the
// level cycle (in the preference store), the win sequence, the road to the
// next level, and the HUD references the rest of the game reaches through it.
#pragma once

#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace rf {
class AudioSource;
class Camera;
class Text;
class Image;
}  // namespace rf
class LevelManager;

class GameManager : public rf::Behaviour {
 public:
  static inline rf::Ref<GameManager> instance;
  static GameManager* Instance() { return instance.get(); }
  // The level's camera shake, registered by itself; enabled once by the win.
  static inline rf::Ref<rf::Behaviour> CameraShake;
  static inline rf::Ref<rf::Camera> changeFOVCam;

  // Stored preferences, read afresh each time.
  static int currentLevel();               // 0-based index in the cycle, always 0..50
  static void setCurrentLevel(int index);  // stored modulo 52
  static int currentLevelText();           // the number on the HUD; never wraps
  static void setCurrentLevelText(int n);
  static int levelCleared();
  static void setLevelCleared(int v);
  static int isSoundEnabled();
  static void setIsSoundEnabled(int v);
  static int isHapticEnabled();
  static void setIsHapticEnabled(int v);
  // "level" + the 1-based number in three digits: 0 -> level001.
  static std::string LevelSceneName(int index);

  // HUD and scene references.
  rf::Ref<rf::Behaviour> rateUsPanelEvent;
  rf::Ref<rf::GameObject> loadingPanel;
  rf::Ref<rf::GameObject> completePanel;
  rf::Ref<rf::AudioSource> breakRagdoll;
  rf::Ref<LevelManager> levelManager;
  rf::Ref<rf::GameObject> settingsWindow;
  rf::Ref<rf::GameObject> rateUsPanel;
  rf::Ref<rf::GameObject> rateUsPanelParent;
  rf::Ref<rf::GameObject> InterNetCheck;
  rf::Ref<rf::GameObject> settingBtn;
  rf::Ref<rf::GameObject> retryBtn;
  rf::Ref<rf::GameObject> LevelScreen;
  rf::Ref<rf::GameObject> winParticles;
  rf::Ref<rf::Text> LevelText;
  rf::Ref<rf::Image> fingerIcon;
  // Shown when a level fails to load or lacks its controller; offers retry and skip.
  rf::Ref<rf::GameObject> loadErrorPanel;
  rf::Ref<rf::Text> loadErrorText;

  // Set by the launcher before the first start: the scene to open in place of
  // the stored level; empty for the stored level.
  std::string startScene;

  bool isWin = false;
  bool IsCharAbTest = true;
  int LoadNxtLvlfirst = 0;  // latch of nextLevel
  int LoadNxtLvl = 0;       // latch of GoToNextLevel2

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Win();
  void VibRun();
  void ParticlesCofetti();
  void nextLevel();
  void NewLoadScene();
  void GoToNextLevel2();
  void GoToNextLevel();
  void ShowRateUsPanel();
  void OnUIBtn();
  void OffFingerIcon();
  void prevLevel();
  void reloadLevel();
  void StartLevel();
  void reloadScene();
  void CompleteLevel();
  void OnInternetCheck();
  void CheckCharAbTest();

 private:
  int LevelToPlay();
  void AdvanceLevel();
  void ShowLevelCaption();
  void HideFingerAndSettings();
  void ReleaseRagdollPinning();
  void RequestCollapsibleAfterWin();
  void ShowLoadError(const std::string& message);
  void PassInterstitialGate();
  int checkedSceneHandle_ = -1;
  // A level of the cycle opened through startScene stands in for the stored
  // index and caption number until the game stores its own.
  int startIndex_ = -1;
  int startText_ = -1;
  std::optional<int> warnedStoredLevel_;
};
