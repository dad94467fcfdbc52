/*
 * Two independent force drivers. One rewrites a ConstantForce's vector from its own fields at
 * start and on every frame, so a field changed in play takes effect at the next update. The other
 * gathers the barrel bodies once at start and pushes that stored list on each ragdoll hit, so
 * bodies added to the stack later are not pushed.
 */
#include "game/hazards/fields/pushers.h"

#include "engine/physics/collision.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"

using namespace rf;

// The lookup replaces whatever constantForces held before, and Apply then sets the force without
// waiting for the first Update.
void applyconstantforce::Start() {
  constantForces = GetComponent<ConstantForce>();
  Apply();
}

void applyconstantforce::Apply() {
  // normalized() is zero for a direction of no length: no push then.
  if (constantForces) constantForces->setForce(forceDirection.normalized() * forceMagnitude);
}

void applyconstantforce::CheckContent(std::vector<ContentProblem>& out) const {
  if (!GetComponent<ConstantForce>())
    out.push_back({"constantForces", "no ConstantForce on its object to drive"});
  if (!GetComponent<Rigidbody>())
    out.push_back({"", "no Rigidbody on its object: the constant force moves nothing"});
}

// Clearing first drops entries already in the list, so no body is pushed twice per hit. With no
// stack the list stays empty and a hit does nothing.
void ApplyForce::Start() {
  barrelsRB.clear();
  if (!barrels) return;
  for (Rigidbody* rb : barrels->GetComponentsInChildren<Rigidbody>()) barrelsRB.emplace_back(rb);
}

// There is no cool-down: each ragdoll part that starts a contact pushes the whole list again.
// Every blast is centred on the barrel's own position, so the distance between barrels plays no
// part.
void ApplyForce::OnCollisionEnter(const Collision& c) {
  if (!c.gameObject || !c.gameObject->CompareTag("ragdoll")) return;
  for (const Ref<Rigidbody>& rb : barrelsRB)
    if (rb)
      rb->AddExplosionForce(applyForce, rb->transform().position(), kRadius, 0, ForceMode::Force);
}

void ApplyForce::CheckContent(std::vector<ContentProblem>& out) const {
  if (!barrels)
    out.push_back({"barrels", "no barrel stack to burst"});
  else if (barrels->GetComponentsInChildren<Rigidbody>().empty())
    out.push_back({"barrels", "the barrel stack has no rigid bodies to push"});
}

RF_COMPONENT(applyconstantforce, Behaviour) {
  t.field("forceMagnitude", &applyconstantforce::forceMagnitude);
  t.field("forceDirection", &applyconstantforce::forceDirection);
  t.field("constantForces", &applyconstantforce::constantForces);
}

RF_COMPONENT(ApplyForce, Behaviour) {
  t.field("barrels", &ApplyForce::barrels);
  t.field("barrelsRB", &ApplyForce::barrelsRB);
  t.field("applyForce", &ApplyForce::applyForce);
}
