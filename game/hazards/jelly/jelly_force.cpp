/*
 * Throws nearby ragdoll parts outward when a body touches the block, then pauses. OnCollisionEnter
 * checks canApplyForce, makes one push pass and starts WaitForInterval, which holds the flag clear
 * for the interval. The touching body only sets off the push; the parts pushed are those the
 * sphere query finds, which need not include it.
 */
#include "game/hazards/jelly/jelly_force.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"
#include "game/hazards/radial_break.h"

using namespace rf;

void JellyForce::Start() { targetRigidbody = GetComponent<Rigidbody>(); }

void JellyForce::OnCollisionEnter(const Collision& c) {
  if (!canApplyForce || !c.collider) return;
  // Only a body on the touching collider's own object counts, not one above it.
  targetRigidbody = c.collider->gameObject().GetComponent<Rigidbody>();
  // A collider without a body leaves targetRigidbody null and starts no cool-down, so the next
  // contact can still push.
  if (!targetRigidbody) return;
  ApplyForce(c);
  StartCoroutine(WaitForInterval());
}

void JellyForce::ApplyForce(const Collision&) {
  Vector3 centre = transform().position();
  for (Collider* part : Physics::OverlapSphere(centre, searchRadius)) {
    if (!part->gameObject().CompareTag("ragdoll")) continue;
    // Unlike the touching collider, a part may belong to a body higher up. The query yields
    // colliders, so a body with two tagged ones in range is pushed twice.
    Rigidbody* body = part->attachedRigidbody();
    if (!body) continue;
    Vector3 away = hazards::PushDirection(centre, part->transform().position());
    // Continuous force over one step: the same velocity change whatever the mass.
    body->AddForce(away * forceMagnitude * body->mass(), ForceMode::Force);
  }
}

// If this routine is stopped during the wait, the flag stays clear and the block pushes no more.
Routine JellyForce::WaitForInterval() {
  canApplyForce = false;
  co_await WaitForSeconds(interval);
  canApplyForce = true;
}

RF_COMPONENT(JellyForce, Behaviour) {
  t.field("forceMagnitude", &JellyForce::forceMagnitude);
  t.field("interval", &JellyForce::interval);
  t.field("targetRigidbody", &JellyForce::targetRigidbody);
  t.field("canApplyForce", &JellyForce::canApplyForce);
  t.field("searchRadius", &JellyForce::searchRadius);
}
