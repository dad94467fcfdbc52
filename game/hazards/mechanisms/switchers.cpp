/*
 * Switches objects, animators, tweens, colliders and bodies in response to a collision, an enable
 * or disable callback, or a call to a registered op. Small local helpers carry the null checks, so
 * the handlers read as plain lists of switches in which an unset reference is skipped. A delayed
 * switch takes a separate path: TurnOnOffOnEnableDisable hands it to the engine's routine
 * scheduler. The content checks report references and components whose absence would otherwise
 * pass silently.
 */
#include "game/hazards/mechanisms/switchers.h"

#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/core/game_api.h"
#include "engine/core/routine_scheduler.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"
#include "engine/render/renderer.h"

using namespace rf;

namespace {

void SetActive(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void EnableAnimator(const Ref<GameObject>& go, bool on) {
  if (!go) return;
  // Only the Animator component is switched; the object stays active and visible.
  if (auto* animator = go->GetComponent<Animator>()) animator->setEnabled(on);
}

void TogglePauseTween(const Ref<GameObject>& go) {
  if (!go) return;
  // Unlike the helpers above, this takes no wanted state, so the outcome depends on the tween's
  // state at the moment of the call.
  if (auto* tween = go->GetComponent<TweenAnimation>()) tween->TogglePause();
}

void Need(const Ref<GameObject>& go, const char* field, const char* why,
          std::vector<ContentProblem>& out) {
  if (!go) out.push_back({field, why});
}

// Not the component's own routine: deactivating it must not cancel the wait.
Routine SetAfterRealtime(Ref<GameObject> target, bool state, float seconds) {
  // The parameters are taken by value because the coroutine outlives its caller; a reference to
  // the caller's field could dangle after the wait.
  co_await WaitForSecondsRealtime(seconds);
  // Tested after the wait, since the target may have gone in the meantime.
  if (target) target->SetActive(state);
}

}  // namespace

void destroySpaceship::OnCollisionEnter(const Collision& c) {
  // Hits from objects without the "breaker" tag are ignored. A second matching hit only repeats
  // the same settings.
  if (!c.gameObject || !c.gameObject->CompareTag("breaker")) return;
  SetActive(ragdollKiller, true);
  SetActive(blastParticles, true);
  SetActive(exhaust, false);
  // The ship's object itself stays active; only its own renderer and collider go off, so nothing
  // here deactivates its children.
  if (auto* mesh = gameObject().GetComponent<MeshRenderer>()) mesh->setEnabled(false);
  if (auto* collider = gameObject().GetComponent<MeshCollider>()) collider->setEnabled(false);
}

void destroySpaceship::CheckContent(std::vector<ContentProblem>& out) const {
  // exhaust is not reported because an unset one is simply skipped at the hit.
  Need(ragdollKiller, "ragdollKiller", "not set: the blast cannot reach the ragdoll", out);
  Need(blastParticles, "blastParticles", "not set: the blast shows nothing", out);
}

// Runs at each enable, and the same method is also registered as an op, so TurnOff can be reached
// by two routes.
void StopObstacle::OnEnable() { TurnOff(); }

void StopObstacle::TurnOff() {
  Debug::Log("In turnoff StopObstacle");
  TogglePauseTween(dotweenObjectAnim);
  EnableAnimator(objectAnim, false);
  EnableAnimator(objectAnim2, false);
}

void level17::OnEnable() { TurnOff(); }

void level17::TurnOff() {
  // Roads acts as the guard for the whole method: without it, the trolleys and the particles are
  // left alone too.
  if (!Roads) return;
  TogglePauseTween(Roads);
  EnableAnimator(Trolly, false);
  SetActive(particles, false);
  EnableAnimator(TrollyGo, true);
}

void ControlLevel42::ActivateRigidbodies() {
  // Clearing the kinematic flag hands the body over to forces and gravity. Empty entries and
  // objects without a Rigidbody are passed over, so one bad entry does not stop the rest.
  for (auto& go : objects)
    if (go)
      if (auto* body = go->GetComponent<Rigidbody>()) body->setIsKinematic(false);
}

void ControlLevel42::CheckContent(std::vector<ContentProblem>& out) const {
  // Empty entries are not reported here, only objects that are set but lack a body.
  for (auto& go : objects)
    if (go && !go->GetComponent<Rigidbody>())
      out.push_back({"objects", "'" + go->name + "' has no Rigidbody to let fall"});
}

void TurnOnOffOnEnableDisable::OnEnable() {
  if (useOnEnable) Apply(onEnableState);
}

void TurnOnOffOnEnableDisable::OnDisable() {
  if (useOnDisable) Apply(onDisableState);
}

void TurnOnOffOnEnableDisable::Apply(bool state) {
  // Without a delay the switch happens inside the enable or disable callback itself.
  if (!useDelay) {
    SetActive(object_, state);
    return;
  }
  // The float divisor keeps fractions: 1500 ms becomes 1.5 s, where integer division would give 1.
  // The target and state are handed over now, so later edits to the fields do not affect a pending
  // switch. Enabling and then disabling during the delay leaves two separate waits, and both take
  // effect.
  engine().routines().Start(nullptr, SetAfterRealtime(object_, state, delayTime / 1000.0f));
}

void TurnOnOffOnEnableDisable::CheckContent(std::vector<ContentProblem>& out) const {
  if ((useOnEnable || useOnDisable) && !object_)
    out.push_back({"object_", "not set: there is nothing to switch"});
  // Zero is accepted, but it still goes through the scheduler rather than the immediate path.
  if (useDelay && delayTime < 0) out.push_back({"delayTime", "negative milliseconds"});
}

void OnEnableObject::OnEnable() { SetActive(Object, false); }

void deactivateGameobject::deactivateGameObject() { SetActive(toDeActivate, false); }

RF_COMPONENT(destroySpaceship, Behaviour) {
  t.field("ragdollKiller", &destroySpaceship::ragdollKiller);
  t.field("exhaust", &destroySpaceship::exhaust);
  t.field("blastParticles", &destroySpaceship::blastParticles);
}

RF_COMPONENT(StopObstacle, Behaviour) {
  t.field("objectAnim", &StopObstacle::objectAnim);
  t.field("objectAnim2", &StopObstacle::objectAnim2);
  t.field("dotweenObjectAnim", &StopObstacle::dotweenObjectAnim);
  t.op("TurnOff", &StopObstacle::TurnOff);
}

RF_COMPONENT(level17, Behaviour) {
  t.field("Roads", &level17::Roads);
  t.field("TrollyGo", &level17::TrollyGo);
  t.field("Trolly", &level17::Trolly);
  t.field("particles", &level17::particles);
  t.op("TurnOff", &level17::TurnOff);
}

RF_COMPONENT(ControlLevel42, Behaviour) {
  t.field("objects", &ControlLevel42::objects);
  t.op("ActivateRigidbodies", &ControlLevel42::ActivateRigidbodies);
}

RF_COMPONENT(TurnOnOffOnEnableDisable, Behaviour) {
  t.field("object_", &TurnOnOffOnEnableDisable::object_);
  t.field("useOnDisable", &TurnOnOffOnEnableDisable::useOnDisable);
  t.field("onDisableState", &TurnOnOffOnEnableDisable::onDisableState);
  t.field("useOnEnable", &TurnOnOffOnEnableDisable::useOnEnable);
  t.field("onEnableState", &TurnOnOffOnEnableDisable::onEnableState);
  t.field("useDelay", &TurnOnOffOnEnableDisable::useDelay);
  t.field("delayTime", &TurnOnOffOnEnableDisable::delayTime);
}

RF_COMPONENT(OnEnableObject, Behaviour) { t.field("Object", &OnEnableObject::Object); }

RF_COMPONENT(deactivateGameobject, Behaviour) {
  t.field("toDeActivate", &deactivateGameobject::toDeActivate);
  t.op("deactivateGameObject", &deactivateGameobject::deactivateGameObject);
}
