/*
 * Scrolls the belt texture from the game clock and runs a timed magnet. A ragdoll part entering
 * the trigger activates the magnet object and schedules DisableMagentForce, which switches it off
 * again. The call is scheduled and cancelled by a name string, so the strings must stay the same.
 */
#include "game/hazards/fields/treadmill.h"

#include "engine/core/game_api.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "engine/render/material.h"

using namespace rf;

// The offset comes from total time, not from a running sum: at 0.5 and 10 s it is 5. Changing
// scrollSpeed in play therefore makes the texture jump.
void Treadmill::Update() {
  if (treadmillMaterial)
    treadmillMaterial->setMainTextureOffset({0, static_cast<float>(Time::time()) * scrollSpeed});
}

void Treadmill::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("ragdoll") || !magnetForce) return;
  magnetForce->SetActive(true);
  // The first of these to fall due cancels the rest: 1.5 s from the first entry.
  Invoke("DisableMagentForce", kMagnetSeconds);
}

// Entries at 0 s and 1 s leave calls due at 1.5 s and 2.5 s. The first one cancels the second,
// which would otherwise cut short a magnet switched on again at 2 s.
void Treadmill::DisableMagentForce() {
  if (magnetForce) magnetForce->SetActive(false);
  CancelInvoke("DisableMagentForce");
}

void Treadmill::CheckContent(std::vector<ContentProblem>& out) const {
  if (!magnetForce) out.push_back({"magnetForce", "no magnet object to switch on"});
  if (!treadmillMaterial) out.push_back({"treadmillMaterial", "no belt material to scroll"});
  // One trigger among several colliders is enough.
  bool volume = false;
  for (Collider* c : gameObject().GetComponents<Collider>()) volume = volume || c->isTrigger();
  if (!volume) out.push_back({"", "no trigger collider on its object: the magnet never starts"});
}

RF_COMPONENT(Treadmill, Behaviour) {
  t.field("scrollSpeed", &Treadmill::scrollSpeed);
  t.field("treadmillMaterial", &Treadmill::treadmillMaterial);
  t.field("magnetForce", &Treadmill::magnetForce);
  t.op("DisableMagentForce", &Treadmill::DisableMagentForce);
}
