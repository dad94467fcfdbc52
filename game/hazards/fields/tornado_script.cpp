/*
 * Queries a sphere each frame and gives the bodies found an angular and a linear impulse along
 * world up. Both are scaled by frame time, so the sum over a second does not depend on the frame
 * rate. No list of bodies is kept: one that leaves the sphere is simply not pushed again.
 */
#include "game/hazards/fields/tornado_script.h"

#include "engine/core/game_api.h"
#include "engine/physics/physics.h"
#include "engine/reflect/register.h"

using namespace rf;

void TornadoScript::Update() {
  for (Collider* c : Physics::OverlapSphere(transform().position(), tornadoRadius)) {
    // Only a body on the collider's own object: a child collider of a body is passed by.
    Ref<Rigidbody> body = c->GetComponent<Rigidbody>();
    if (!body) continue;
    ApplyRotationalForce(body);
    ApplyUpwardForce(body);
  }
}

// Tests for null itself because it is also registered as an op, apart from the check in Update.
void TornadoScript::ApplyRotationalForce(Ref<Rigidbody> body) {
  if (body)
    body->AddTorque(Vector3::up() * tornadoRotationForce * Time::deltaTime(), ForceMode::Impulse);
}

// At 5 and a 0.02 s frame each call gives 0.1 N s. An impulse is divided by mass, so over a second
// a 1 kg body gains 5 m/s and a 10 kg body 0.5 m/s.
void TornadoScript::ApplyUpwardForce(Ref<Rigidbody> body) {
  if (body)
    body->AddForce(Vector3::up() * tornadoUpwardForce * Time::deltaTime(), ForceMode::Impulse);
}

RF_COMPONENT(TornadoScript, Behaviour) {
  t.field("tornadoRadius", &TornadoScript::tornadoRadius);
  t.field("tornadoRotationForce", &TornadoScript::tornadoRotationForce);
  t.field("tornadoUpwardForce", &TornadoScript::tornadoUpwardForce);
  t.op("ApplyRotationalForce", &TornadoScript::ApplyRotationalForce);
  t.op("ApplyUpwardForce", &TornadoScript::ApplyUpwardForce);
}
