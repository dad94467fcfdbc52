#include "game/ragdoll/ragdoll_switcher_ab.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "game/flow/game_manager.h"

using namespace rf;

void ragdollSwitcherAB::Awake() {
  if (instance && instance.get() != this) {
    Destroy(&gameObject());
    return;
  }
  instance = this;
}

void ragdollSwitcherAB::ragdollSwitch() {
  currentLevel = GameManager::currentLevel();
  Debug::Log("Current Level=" + std::to_string(currentLevel));
  if (newRagdoll) newRagdoll->SetActive(currentLevel > 9);
  if (oldRagdoll) oldRagdoll->SetActive(currentLevel < 10);
}

RF_COMPONENT(ragdollSwitcherAB, Behaviour) {
  t.staticField("instance", &ragdollSwitcherAB::instance);
  t.field("newRagdoll", &ragdollSwitcherAB::newRagdoll);
  t.field("oldRagdoll", &ragdollSwitcherAB::oldRagdoll);
  t.field("currentLevel", &ragdollSwitcherAB::currentLevel);
  t.op("ragdollSwitch", &ragdollSwitcherAB::ragdollSwitch);
}
