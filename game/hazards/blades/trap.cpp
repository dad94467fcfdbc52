/*
 * Starts up to two animators at the first ragdoll touch by enabling them, which is why they must
 * be disabled in the scene beforehand.
 */
#include "game/hazards/blades/trap.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "engine/reflect/register.h"
#include "game/hazards/blades/collider_checks.h"

using namespace rf;

void Trap::OnCollisionEnter(const Collision& c) {
  // The first animator is required: without it the touch is ignored and IsTouch stays false. The
  // second is optional.
  if (!c.gameObject || !c.gameObject->CompareTag("ragdoll") || !trap || IsTouch) return;
  IsTouch = true;
  trap->setEnabled(true);
  if (trap1) trap1->setEnabled(true);
}

void Trap::CheckContent(std::vector<ContentProblem>& out) const {
  if (!hazards::HasContactCollider(gameObject()))
    out.push_back({"", "no collider on its object, so no touch springs it"});
  if (!trap) out.push_back({"trap", "no animator, so the trap never springs"});
  if (!trap1) out.push_back({"trap1", "no second animator to start with the first"});
  // Loops over the addresses of the two fields so that comparing the pointer tells which field
  // name to report.
  for (const Ref<Animator>* a : {&trap, &trap1})
    if (*a && (*a)->enabled())
      out.push_back({a == &trap ? "trap" : "trap1",
                     "its animator is enabled in the scene, so it plays before the trap springs"});
}

RF_COMPONENT(Trap, Behaviour) {
  t.field("trap", &Trap::trap);
  t.field("trap1", &Trap::trap1);
  t.field("IsTouch", &Trap::IsTouch);
}
