// The arithmetic of forces, kept apart from Bullet so that it can be checked alone.
#pragma once

#include "engine/core/math.h"

namespace rf {

// How AddForce reads its vector (values as on the engine the game was designed on).
enum class ForceMode {
  Force = 0,           // N, acts over the step: dv = F / m * dt
  Impulse = 1,         // N s, at once: dv = F / m
  VelocityChange = 2,  // m/s, at once, whatever the mass
  Acceleration = 5,    // m/s^2, over the step, whatever the mass
};

// Velocity change (m/s) that AddForce(f, mode) gives a body of `mass` kg over one step of dt
// seconds.
Vector3 VelocityChangeOf(Vector3 f, ForceMode mode, float mass, float dt);

// The force AddExplosionForce applies to one body.
struct ExplosionPush {
  bool applies = false;
  Vector3 force;  // along the push direction, already scaled by the falloff
  Vector3 point;  // where it acts (world)
};

// `nearest` is the point of the body's colliders nearest the centre, or the
// centre of mass when the centre is inside them or the body has no collider.
// The push falls off linearly to 0 at the radius (radius 0: full force at any
// distance); `upwards` lowers the apparent centre that far along y, for the
// direction only.
ExplosionPush ExplosionPushOf(float force, Vector3 centre, float radius, float upwards,
                              Vector3 nearest);

// The velocity damping factor per step that gives the engine the game was
// designed on's drag: v *= 1 / (1 + dt * drag), as Bullet's per-second damping.
float BulletDampingForDrag(float drag, float dt);

}  // namespace rf
