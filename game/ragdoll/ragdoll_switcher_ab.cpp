/*
 * Switches two ragdoll objects on and off by the GameManager's current level, so that one of them
 * is active after ragdollSwitch. Awake keeps a single shared instance, and CheckContent reports
 * rigs that would leave some levels without a ragdoll.
 */
#include "game/ragdoll/ragdoll_switcher_ab.h"

#include "engine/core/game_api.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/reflect/register.h"
#include "game/flow/game_manager.h"

using namespace rf;

void ragdollSwitcherAB::Awake() {
  if (instance && instance.get() != this) {
    // The first instance stays; a later one takes its whole game object with it, not just this
    // component.
    Destroy(&gameObject());
    return;
  }
  instance = this;
}

void ragdollSwitcherAB::ragdollSwitch() {
  currentLevel = GameManager::currentLevel();
  Debug::Log("Current Level=" + std::to_string(currentLevel));
  // currentLevel counts from 0: 9 is the tenth level and still uses the old rig, 10 is the
  // eleventh and uses the new one.
  if (newRagdoll) newRagdoll->SetActive(currentLevel > 9);
  if (oldRagdoll) oldRagdoll->SetActive(currentLevel < 10);
}

// Both rigs stand in every level: the cycle picks one by the level's place.
void ragdollSwitcherAB::CheckContent(std::vector<ContentProblem>& out) const {
  auto rig = [&](const char* field, const Ref<GameObject>& r, const char* levels) {
    if (!r)
      out.push_back({field, std::string("not set: levels ") + levels + " play no ragdoll"});
    else if (!r->GetComponent<RagdollPuppet>())
      out.push_back({field, "'" + PathOf(*r) + "' has no RagdollPuppet: levels " + levels +
                                " play no ragdoll"});
  };
  rig("oldRagdoll", oldRagdoll, "1 to 10");
  rig("newRagdoll", newRagdoll, "11 on");
  // With one object in both fields the second SetActive would win, leaving it switched off from
  // the eleventh level on.
  if (oldRagdoll && oldRagdoll.get() == newRagdoll.get())
    out.push_back(
        {"newRagdoll", "the same object as oldRagdoll: both models must be in the level"});
}

RF_COMPONENT(ragdollSwitcherAB, Behaviour) {
  t.staticField("instance", &ragdollSwitcherAB::instance);
  t.field("newRagdoll", &ragdollSwitcherAB::newRagdoll);
  t.field("oldRagdoll", &ragdollSwitcherAB::oldRagdoll);
  t.field("currentLevel", &ragdollSwitcherAB::currentLevel);
  t.op("ragdollSwitch", &ragdollSwitcherAB::ragdollSwitch);
}
