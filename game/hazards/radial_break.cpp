/*
 * Finds ragdoll parts around a point, filters them by tag, detector, distance and broken state,
 * then explodes and pushes those that remain. An optional callback sees the candidates before the
 * last two filters.
 */
#include "game/hazards/radial_break.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/ragdoll/head_collision_break.h"

namespace hazards {

using rf::Vector3;

Vector3 PushDirection(Vector3 centre, Vector3 part) {
  Vector3 d = part - centre;
  float length = d.magnitude();
  // An offset of (0, 3, 4) has length 5 and gives (0, 0.6, 0.8). The threshold avoids dividing by
  // a length near zero.
  return length > 1e-5f ? d / length : Vector3::zero();
}

int BreakInRadius(const RadialBreak& blast, const PartFound& found) {
  int broken = 0;
  for (rf::Collider* collider : rf::Physics::OverlapSphere(blast.centre, blast.searchRadius)) {
    if (!collider->gameObject().CompareTag("ragdoll")) continue;
    auto* detector = collider->GetComponent<headCollisionBreak>();
    if (!detector) continue;
    if (found) found(*collider, *detector);
    Vector3 at = collider->transform().position();
    // Measured to the part's transform position, not to its surface, so a part the sphere touches
    // can still be too far away.
    if (!(Vector3::Distance(blast.centre, at) < blast.closestDistance)) continue;
    // Parts already marked are neither exploded, pushed nor counted again.
    if (detector->isColorChanged) continue;
    detector->explode();
    // Counted even when the collider has no rigidbody to push.
    ++broken;
    // Continuous force over one step: the velocity change is the same whatever the mass.
    if (rf::Rigidbody* body = collider->attachedRigidbody())
      body->AddForce(PushDirection(blast.centre, at) * blast.forceMagnitude * body->mass(),
                     rf::ForceMode::Force);
  }
  return broken;
}

}  // namespace hazards
