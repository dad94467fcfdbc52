/*
 * Plays a plunger animation and, once it is down, swaps one scene object for another. In both
 * components detonate only starts the animation, and the effect waits for detonaterCalled, which
 * forwards to explode. detonatorTrigger reacts to its volume, finds its animator and bomb on its
 * own object and ends with the bomb's remote blast; detonatorPushDown also looks for the animator
 * on its parents, needs an outside call to detonate and has no bomb.
 */
#include "game/hazards/explosives/detonators.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "game/hazards/explosives/bomb.h"
#include "game/hazards/explosives/scene_checks.h"

using namespace rf;

namespace {

// Must match the state's name in the Animator's controller; both components play it.
constexpr const char* kPlungerState = "detonator";

// Either object may be missing. `off` is handled first, so if both are the same object it ends up
// active.
void Swap(GameObject* off, GameObject* on) {
  if (off) off->SetActive(false);
  if (on) on->SetActive(true);
}

void PlungerProblems(const Animator* animator, std::vector<ContentProblem>& out) {
  if (!animator)
    out.push_back({"animator", "no Animator, so the plunger never moves and nothing goes off"});
  else if (!animator->controller)
    out.push_back({"animator", "the Animator has no controller with the \"detonator\" state"});
}

}  // namespace

void detonatorTrigger::Start() {
  animator = GetComponent<Animator>();
  bomb = GetComponent<::bomb>();
}

void detonatorTrigger::OnTriggerEnter(Collider& other) {
  // An entry by anything not tagged "pusher" leaves iscalled false and does not use up the
  // detonator.
  if (iscalled || !other.gameObject().CompareTag("pusher")) return;
  detonate();
  // Guards only the volume: detonate called directly neither checks nor sets it, so it can play
  // the plunger again.
  iscalled = true;
}

void detonatorTrigger::detonate() {
  if (animator) animator->Play(kPlungerState);
}

void detonatorTrigger::detonaterCalled() { explode(); }

void detonatorTrigger::explode() {
  Swap(turnOffGameObject.get(), turnOnGameObject.get());
  if (bomb) bomb->blast();
}

void detonatorTrigger::CheckContent(std::vector<ContentProblem>& out) const {
  if (!GetComponent<::bomb>())
    out.push_back({"bomb", "no bomb on this object: the plunger goes down and nothing blows up"});
  PlungerProblems(GetComponent<Animator>(), out);
  hazards::CheckTrigger(gameObject(), "can push the plunger", out);
}

void detonatorPushDown::Start() { animator = gameObject().GetComponentInParent<Animator>(); }

void detonatorPushDown::detonate() {
  if (animator) animator->Play(kPlungerState);
}

void detonatorPushDown::detonaterCalled() { explode(); }

void detonatorPushDown::explode() { Swap(turnOffGameObject.get(), turnOnGameObject.get()); }

void detonatorPushDown::CheckContent(std::vector<ContentProblem>& out) const {
  PlungerProblems(gameObject().GetComponentInParent<Animator>(), out);
  // One of the two is enough, since switching a single object is already a change.
  if (!turnOnGameObject && !turnOffGameObject)
    out.push_back({"",
                   "neither turnOnGameObject nor turnOffGameObject: pushing it changes "
                   "nothing"});
}

RF_COMPONENT(detonatorTrigger, Behaviour) {
  t.field("iscalled", &detonatorTrigger::iscalled);
  t.field("animator", &detonatorTrigger::animator);
  t.field("turnOnGameObject", &detonatorTrigger::turnOnGameObject);
  t.field("turnOffGameObject", &detonatorTrigger::turnOffGameObject);
  t.field("bomb", &detonatorTrigger::bomb);
  t.op("detonate", &detonatorTrigger::detonate);
  t.op("detonaterCalled", &detonatorTrigger::detonaterCalled);
  t.op("explode", &detonatorTrigger::explode);
}

RF_COMPONENT(detonatorPushDown, Behaviour) {
  t.field("animator", &detonatorPushDown::animator);
  t.field("turnOnGameObject", &detonatorPushDown::turnOnGameObject);
  t.field("turnOffGameObject", &detonatorPushDown::turnOffGameObject);
  t.op("detonate", &detonatorPushDown::detonate);
  t.op("detonaterCalled", &detonatorPushDown::detonaterCalled);
  t.op("explode", &detonatorPushDown::explode);
}
