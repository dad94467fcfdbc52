/*
 * Looks through the colliders on one object, leaving its children out; a disabled collider counts
 * for neither test.
 */
#include "game/hazards/blades/collider_checks.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace hazards {

bool HasTriggerVolume(const rf::GameObject& go) {
  for (rf::Collider* c : go.GetComponents<rf::Collider>())
    if (c->enabled() && c->isTrigger()) return true;
  return false;
}

bool HasContactCollider(const rf::GameObject& go) {
  for (rf::Collider* c : go.GetComponents<rf::Collider>())
    if (c->enabled()) return true;
  return false;
}

}  // namespace hazards
