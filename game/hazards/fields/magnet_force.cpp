/*
 * Each frame a sphere query finds the colliders in range, and each tagged one passes its body a
 * force toward the centre; no state is kept between frames.
 */
#include "game/hazards/fields/magnet_force.h"

#include "engine/core/game_api.h"
#include "engine/physics/physics.h"
#include "engine/reflect/register.h"

using namespace rf;

namespace {
// Guard: inside this the direction is undefined and magnetF / d unbounded.
constexpr float kCutOff = 0.001f;  // m
}  // namespace

void magnetForce::ApplyMagnetForce() {
  Vector3 at = transform().position();
  for (Collider* c : Physics::OverlapSphere(at, magnetRadius)) {
    if (!c->gameObject().CompareTag("ragdoll")) continue;
    Rigidbody* body = c->GetComponent<Rigidbody>();
    if (!body) continue;
    Vector3 v = at - body->transform().position();
    float d = v.magnitude();
    // Written as a negated test so that a NaN distance is skipped too.
    if (!(d > kCutOff)) continue;
    // v / d is the unit direction. With magnetF 10, d 2 m and a 0.02 s frame the force is 10 / 2 *
    // 0.02 * 1000 = 100 N; at 1 m it is 200 N.
    body->AddForce(v / d * (magnetF / d) * Time::deltaTime() * 1000, ForceMode::Force);
  }
}

RF_COMPONENT(magnetForce, Behaviour) {
  t.field("magnetF", &magnetForce::magnetF);
  t.field("magnetRadius", &magnetForce::magnetRadius);
  t.op("ApplyMagnetForce", &magnetForce::ApplyMagnetForce);
}
