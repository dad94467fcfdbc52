// Picks the ragdoll model for the level: the old one for the first ten levels
// of the cycle, the new one after.
#pragma once

#include "engine/core/engine.h"

class ragdollSwitcherAB : public rf::Behaviour {
 public:
  static inline rf::Ref<ragdollSwitcherAB> instance;
  rf::Ref<rf::GameObject> newRagdoll;
  rf::Ref<rf::GameObject> oldRagdoll;
  int currentLevel = 0;

  void Awake() override;
  void ragdollSwitch();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
