/*
 * Runs a toaster cycle that starts when a ragdoll part enters the slot. StartToasterProcess
 * triggers the cook animation and schedules the radial break, which runs on its own timer. Clip
 * events are expected to call ProcessAfterAnimation, which starts a wait, and
 * CompleteCookAnimation, which ends it; then the pop-up is triggered and the slot re-armed. The
 * slot's isEntered flag holds off further entries until that last step.
 */
#include "game/hazards/toaster/toaster.h"

#include <set>

#include "engine/anim/animator.h"
#include "engine/core/game_api.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "game/hazards/radial_break.h"

using namespace rf;

namespace {

constexpr float kCookDelay = 0.7f;   // s from the slot entry to the cook
constexpr float kRearmDelay = 0.2f;  // s from the pop-up to the slot taking parts again
constexpr const char* kCookTrigger = "cookStart";
constexpr const char* kPopUpTrigger = "jumpStart";

// Start and CheckContent share this lookup, so the check tests what the toaster will find at run
// time.
ToasterInContact* SlotBelow(const GameObject& go) {
  return go.GetComponentInChildren<ToasterInContact>();
}

bool HasTriggerCollider(const GameObject& go) {
  for (Collider* c : go.GetComponents<Collider>())
    if (c->isTrigger()) return true;
  return false;
}

}  // namespace

void toaster::Start() {
  animator = GetComponent<Animator>();
  toasterInContact = SlotBelow(gameObject());
}

void toaster::StartToasterProcess() {
  // Cleared before the animation is triggered; a flag left from the previous cycle would let
  // WaitForCookEnd pass at once.
  isCookAnimationComplete = false;
  // Does not depend on the animator, so the break happens even when there is none.
  Invoke("cookRagdoll", kCookDelay);
  if (animator) animator->SetTrigger(kCookTrigger);
}

void toaster::cookRagdoll() {
  // The values follow the member order of RadialBreak, and swapping the two distances would still
  // compile. With the defaults the 50 m search is the tighter limit, as closestDistance is 100 m.
  if (!isdistroyed)
    hazards::BreakInRadius({transform().position(), searchRadius, closestDistance, forceMagnitude});
  // Set even when no part was in reach, so the one chance is spent. Later cycles still animate.
  isdistroyed = true;
}

void toaster::CompleteCookAnimation() { isCookAnimationComplete = true; }

void toaster::ProcessAfterAnimation() { StartCoroutine(WaitForCookEnd()); }

Routine toaster::WaitForCookEnd() {
  // The completion event may come before or after this routine starts: the flag stays set, so the
  // wait ends either way.
  co_await WaitUntil([this] { return isCookAnimationComplete; });
  ApplyForceToSausage();
}

// The pop-up is animated; no force is added.
void toaster::ApplyForceToSausage() {
  if (animator) animator->SetTrigger(kPopUpTrigger);
  // Started together with the pop-up trigger, so the delay counts from the trigger and not from
  // the end of the pop-up animation.
  StartCoroutine(RearmSlot());
}

Routine toaster::RearmSlot() {
  co_await WaitForSeconds(kRearmDelay);
  // Clearing the flag starts nothing by itself; the next cook needs a new trigger entry.
  if (toasterInContact) toasterInContact->isEntered = false;
}

void toaster::CheckContent(std::vector<ContentProblem>& out) const {
  if (!SlotBelow(gameObject()))
    out.push_back({"toasterInContact",
                   "no ToasterInContact slot below the toaster: nothing starts the cook"});
  auto* anim = GetComponent<Animator>();
  if (!anim || !anim->controller) {
    out.push_back({"animator", "no Animator with a controller on the toaster: it never pops up"});
    // The checks below read the controller, so they cannot go on without one.
    return;
  }
  const AnimatorController& c = *anim->controller;
  for (const char* trigger : {kCookTrigger, kPopUpTrigger})
    if (c.FindParam(trigger) < 0)
      out.push_back({"animator", std::string("the controller has no trigger \"") + trigger + "\""});
  // Event names are gathered over all states, so it does not matter which clip carries them.
  std::set<std::string> events;
  for (const AnimatorStateDef& s : c.states)
    if (s.clip)
      for (const ClipEvent& e : s.clip->events) events.insert(e.op);
  // Both are needed: the first starts the wait and the second lets it finish.
  for (const char* op : {"ProcessAfterAnimation", "CompleteCookAnimation"})
    if (!events.count(op))
      out.push_back({"animator", std::string("no clip event calls ") + op +
                                     ": the toaster never pops up or re-arms its slot"});
}

void ToasterInContact::OnTriggerEnter(Collider& other) {
  // A ragdoll has several parts that can enter one after another; the flag lets only the first of
  // them start a cook.
  if (!other.gameObject().CompareTag("ragdoll") || isEntered) return;
  Debug::Log("entered");
  if (toaster) toaster->StartToasterProcess();
  isEntered = true;
}

void ToasterInContact::CheckContent(std::vector<ContentProblem>& out) const {
  if (!toaster) out.push_back({"toaster", "the slot has no toaster to start"});
  if (!HasTriggerCollider(gameObject()))
    out.push_back({"", "no trigger collider on the slot: nothing can fall in"});
}

RF_COMPONENT(toaster, Behaviour) {
  t.field("searchRadius", &toaster::searchRadius);
  t.field("isCookAnimationComplete", &toaster::isCookAnimationComplete);
  t.field("animator", &toaster::animator);
  t.field("forceMagnitude", &toaster::forceMagnitude);
  t.field("toasterInContact", &toaster::toasterInContact);
  t.field("closestDistance", &toaster::closestDistance);
  t.field("isdistroyed", &toaster::isdistroyed);
  t.op("StartToasterProcess", &toaster::StartToasterProcess);
  // This name is also the string passed to Invoke, so a rename has to change both.
  t.op("cookRagdoll", &toaster::cookRagdoll);
  t.op("CompleteCookAnimation", &toaster::CompleteCookAnimation);
  t.op("ProcessAfterAnimation", &toaster::ProcessAfterAnimation);
  t.op("ApplyForceToSausage", &toaster::ApplyForceToSausage);
}

RF_COMPONENT(ToasterInContact, Behaviour) {
  t.field("toaster", &ToasterInContact::toaster);
  t.field("isEntered", &ToasterInContact::isEntered);
}
