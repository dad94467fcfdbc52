/*
 * Springs a claw on the first ragdoll part to enter. Start disarms the saws, which are armed by
 * default; the trigger entry then starts the closing animation and arms them through setActive.
 * The saws do the cutting in their own collision handler, which checks the isActive flag written
 * here.
 */
#include "game/hazards/blades/bear_trap.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "game/hazards/blades/collider_checks.h"
#include "game/hazards/blades/saw.h"

using namespace rf;

void BearTrap::Start() {
  anim = gameObject().GetComponent<Animator>();
  setActive(false);
}

void BearTrap::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("ragdoll") || isTrigerred) return;
  isTrigerred = true;
  activateClaw();
}

void BearTrap::setActive(bool on) {
  // Looked up afresh: teeth on inactive objects keep their state.
  for (saw* tooth : gameObject().GetComponentsInChildren<saw>(false)) tooth->isActive = on;
}

// Leaves isTrigerred alone, so a direct call through the registered operation does not use up the
// trigger. Without an Animator the teeth are still armed.
void BearTrap::activateClaw() {
  if (anim) anim->SetTrigger("Close");
  setActive(true);
}

void BearTrap::CheckContent(std::vector<ContentProblem>& out) const {
  if (gameObject().GetComponentsInChildren<saw>(false).empty())
    out.push_back({"", "no saw on its object or under it, so the closing claw cuts nothing"});
  auto* animator = gameObject().GetComponent<Animator>();
  if (!animator)
    out.push_back({"", "no Animator on its object, so the claw never closes"});
  else if (!animator->controller || animator->controller->FindParam("Close") < 0)
    out.push_back(
        {"", "its Animator's controller has no trigger \"Close\", so the claw never closes"});
  if (!hazards::HasTriggerVolume(gameObject()))
    out.push_back({"", "no trigger collider on its object, so no ragdoll part can spring it"});
}

RF_COMPONENT(BearTrap, Behaviour) {
  t.field("anim", &BearTrap::anim);
  t.field("isTrigerred", &BearTrap::isTrigerred);
  t.op("activateClaw", &BearTrap::activateClaw);
  t.op("setActive", &BearTrap::setActive);
}
