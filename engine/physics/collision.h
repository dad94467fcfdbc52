// What a behaviour is told when one of its colliders starts touching another.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace rf {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

struct ContactPoint {
  Vector3 point;         // world, metres
  Vector3 normal;        // world, from the other collider toward this one
  float separation = 0;  // metres; negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Seen from one side of a pair: "other" is the far side.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its attached body, or none for a static collider
  Transform* transform = nullptr;  // the other body's transform, else the collider's
  GameObject* gameObject = nullptr;
  Collider* thisCollider = nullptr;
  // The sum of the impulses applied at the pair's contact points in the step the
  // contact began, on this side's body (N s).
  Vector3 impulse;
  // The other side's velocity minus this side's, before that step (m/s).
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace rf
