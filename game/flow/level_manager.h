// Every level scene's controller: connects the level to the game manager when
// the scene starts, and on a win plays the break effects, blows up the marked
// objects and takes the player's controls away.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class Rigidbody;
}

class LevelManager : public rf::Behaviour {
 public:
  static inline rf::Ref<LevelManager> instance;

  rf::Ref<LevelManager> levelManager;  // the one the game manager is given; this one when unset
  rf::Ref<rf::GameObject> ragdollBreakPart2;
  rf::Ref<rf::GameObject> character2;  // its first child holds the player's controls
  std::vector<rf::Ref<rf::GameObject>> chandelier;
  bool isDestroyObjects = false;
  bool nextLoaded = false;
  std::vector<rf::Ref<rf::Rigidbody>> partsToEffectTankLevel;

  void Awake() override;
  void Start() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

  void PlayRagdollBreakParticles();
  void BreakObjects();
  void ControllerOff();
  void LoadInter();

 private:
  // The level-start progression event, once the backend is up.
  static void ReportLevelStart(int levelNumber);
  static void AskForBanner(int levelNumber);
};
