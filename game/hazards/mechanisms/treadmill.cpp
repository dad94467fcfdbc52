/*
 * Scrolls a belt's texture with game time and switches a magnet object on for a limited time when
 * a ragdoll part enters the trigger. The entry handler activates the magnet and schedules
 * DisableMagentForce by name, which switches it off again and clears any other pending calls.
 */
#include "game/hazards/mechanisms/treadmill.h"

#include "engine/core/game_api.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "engine/render/material.h"

using namespace rf;

void Treadmill::Update() {
  if (treadmillMaterial)
    treadmillMaterial->setMainTextureOffset({0, static_cast<float>(Time::time()) * scrollSpeed});
}

void Treadmill::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("ragdoll") || !magnetForce) return;
  magnetForce->SetActive(true);
  // Each further part that enters queues another call and does not cancel the earlier ones.
  Invoke("DisableMagentForce", kMagnetSeconds);
}

void Treadmill::DisableMagentForce() {
  if (magnetForce) magnetForce->SetActive(false);
  // The first call to run drops the rest, so the magnet's time counts from the first entry and
  // later parts do not extend it.
  CancelInvoke("DisableMagentForce");
}

void Treadmill::CheckContent(std::vector<ContentProblem>& out) const {
  bool trigger = false;
  // One trigger among several colliders is enough; the others may be solid.
  for (Collider* c : gameObject().GetComponents<Collider>()) trigger = trigger || c->isTrigger();
  if (!trigger) out.push_back({"", "no trigger collider on its object, so no step is noticed"});
  if (!magnetForce) out.push_back({"magnetForce", "not set: a step on the belt switches nothing"});
  if (magnetForce && magnetForce->activeSelf())
    out.push_back({"magnetForce", "is active from the start; it should wait for a step"});
  if (!treadmillMaterial) out.push_back({"treadmillMaterial", "not set: the belt does not scroll"});
}

RF_COMPONENT(Treadmill, Behaviour) {
  t.field("scrollSpeed", &Treadmill::scrollSpeed);
  t.field("treadmillMaterial", &Treadmill::treadmillMaterial);
  t.field("magnetForce", &Treadmill::magnetForce);
  t.op("DisableMagentForce", &Treadmill::DisableMagentForce);
}
