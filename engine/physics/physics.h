// The game's view of physics: free functions that find the running world.
// With no physics world in the engine, queries find nothing.
#pragma once

#include <limits>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/layers.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/spring_joint.h"
#include "engine/physics/wheel_collider.h"

namespace rf::Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

PhysicsWorld* World();

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
             LayerMask mask = LayerMask::DefaultRaycastLayers(),
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             LayerMask mask = LayerMask::DefaultRaycastLayers(),
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(
    Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
    LayerMask mask = LayerMask::DefaultRaycastLayers(),
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every layer unless told otherwise, as on the engine the game was designed on.
std::vector<Collider*> OverlapSphere(
    Vector3 centre, float radius, LayerMask mask = LayerMask::All(),
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool GetIgnoreCollision(const Collider& a, const Collider& b);

Vector3 gravity();
void setGravity(Vector3 g);

}  // namespace rf::Physics
