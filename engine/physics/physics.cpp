/*
 * Forwards the game's physics calls to the world of the current engine. The world is looked up on
 * each call and not held in between, so a replaced world is picked up by itself. Without one,
 * reads give false, empty or default values and writes are dropped.
 */
#include "engine/physics/physics.h"

#include "engine/core/engine.h"
#include "engine/reflect/register.h"

namespace rf {

namespace Physics {

PhysicsWorld* World() {
  return Engine::HasCurrent() ? engine().GetSystem<PhysicsWorld>() : nullptr;
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
             QueryTriggerInteraction triggers) {
  RaycastHit hit;
  // The hit in third place selects the overload below, which does the work; its details are thrown
  // away here.
  return Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
             QueryTriggerInteraction triggers) {
  PhysicsWorld* w = World();
  // Without a world the caller's hit is left as it was.
  return w && w->Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                   LayerMask mask, QueryTriggerInteraction triggers) {
  PhysicsWorld* w = World();
  return w ? w->RaycastAll(origin, direction, maxDistance, mask, triggers)
           : std::vector<RaycastHit>{};
}

std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, LayerMask mask,
                                     QueryTriggerInteraction triggers) {
  PhysicsWorld* w = World();
  return w ? w->OverlapSphere(centre, radius, mask, triggers) : std::vector<Collider*>{};
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (PhysicsWorld* w = World()) w->IgnoreCollision(a, b, ignore);
}

bool GetIgnoreCollision(const Collider& a, const Collider& b) {
  PhysicsWorld* w = World();
  return w && w->GetIgnoreCollision(a, b);
}

Vector3 gravity() {
  PhysicsWorld* w = World();
  return w ? w->gravity() : PhysicsSettings().gravity;
}

void setGravity(Vector3 g) {
  // A value set while no world runs is not kept for a later one; gravity() goes on giving the
  // default.
  if (PhysicsWorld* w = World()) w->setGravity(g);
}

}  // namespace Physics

// "Physics.gravity" by name, for scenarios and dumps.
struct PhysicsClass {};
// The empty struct gives the reflection system a type to register under this name; the property is
// static, so it needs no instance.
RF_TYPE_NAMED(PhysicsClass, "Physics", void) {
  t.staticProperty("gravity", &Physics::gravity, &Physics::setGravity);
}

}  // namespace rf
