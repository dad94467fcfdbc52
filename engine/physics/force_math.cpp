/*
 * Pure functions that turn forces, explosions and drag into the numbers a physics step needs, with
 * no state kept between calls.
 */
#include "engine/physics/force_math.h"

#include <cmath>

namespace rf {

Vector3 VelocityChangeOf(Vector3 f, ForceMode mode, float mass, float dt) {
  switch (mode) {
    case ForceMode::Force:
      return f * (dt / mass);
    case ForceMode::Impulse:
      return f / mass;
    case ForceMode::VelocityChange:
      return f;
    case ForceMode::Acceleration:
      return f * dt;
  }
  return Vector3::zero();
}

ExplosionPush ExplosionPushOf(float force, Vector3 centre, float radius, float upwards,
                              Vector3 nearest) {
  ExplosionPush push;
  float distance = Vector3::Distance(nearest, centre);
  if (radius > 0 && distance > radius) return push;
  // At distance 2.5 with radius 10 the falloff is 0.75; at exactly 10 it is 0, yet the push still
  // counts as applying.
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  Vector3 apparentCentre = centre - Vector3::up() * upwards;
  Vector3 dir = (nearest - apparentCentre).normalized();
  push.applies = true;
  push.force = dir * (force * falloff);
  push.point = nearest;
  return push;
}

float BulletDampingForDrag(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  // Bullet applies v *= (1 - d)^dt; solve (1 - d)^dt = 1 / (1 + dt * drag).
  float keep = std::pow(1.0f + dt * drag, -1.0f / dt);
  // Drag 1 at dt 0.02 gives keep = 1.02^-50, about 0.37, so damping is about 0.63.
  return std::fmin(1.0f, std::fmax(0.0f, 1.0f - keep));
}

}  // namespace rf
