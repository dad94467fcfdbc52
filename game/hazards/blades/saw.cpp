/*
 * Breaks and pushes a ragdoll part on contact. The collision handler filters by tag and by the
 * armed flag, then sawing finds the part's break component, triggers it and pushes the attached
 * body away from the saw.
 */
#include "game/hazards/blades/saw.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"
#include "game/hazards/radial_break.h"
#include "game/ragdoll/head_collision_break.h"

using namespace rf;

void saw::OnCollisionEnter(const Collision& c) {
  // The armed flag is tested here and not in sawing, so a direct call to sawing cuts even while
  // disarmed.
  if (!c.transform || !c.transform->gameObject().CompareTag("ragdoll") || !isActive) return;
  sawing(c);
}

void saw::sawing(const Collision& c) {
  if (isexploded || !c.collider) return;
  Collider& part = *c.collider;
  // The handler read the tag from the collision's transform; this reads it from the object holding
  // the touched collider.
  if (!part.gameObject().CompareTag("ragdoll")) return;
  auto* detector = part.GetComponent<headCollisionBreak>();
  if (!detector) return;
  detector->explode();
  // Continuous force over one step: the same velocity change whatever the mass.
  Vector3 direction = hazards::PushDirection(transform().position(), part.transform().position());
  // At forceMagnitude 100 and a unit direction, a 2 kg part gets 200 N and a 5 kg part 500 N.
  if (Rigidbody* body = part.attachedRigidbody())
    body->AddForce(direction * forceMagnitude * body->mass(), ForceMode::Force);
}

void saw::CheckContent(std::vector<ContentProblem>& out) const {
  // Contacts reach the saw from colliders on its object, or under it on its own body.
  auto* body = gameObject().GetComponent<Rigidbody>();
  bool solid = false;
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) {
    // A child collider attached to another body does not count, as its contacts belong to that
    // body.
    bool ours = &c->gameObject() == &gameObject() || (body && c->attachedRigidbody() == body);
    solid = solid || (ours && c->enabled() && !c->isTrigger());
  }
  if (!solid)
    out.push_back({"", "no solid collider on its object, so no ragdoll part can touch the blade"});
}

RF_COMPONENT(saw, Behaviour) {
  t.field("forceMagnitude", &saw::forceMagnitude);
  t.field("isexploded", &saw::isexploded);
  t.field("isActive", &saw::isActive);
}
