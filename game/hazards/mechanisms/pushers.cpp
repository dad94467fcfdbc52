/*
 * Applies force in two ways: continuously through a ConstantForce, or on contact to a stored list
 * of bodies. applyconstantforce rewrites its force in every Update, so changes to direction or
 * magnitude take effect during play. ApplyForce collects its bodies once in Start and uses that
 * list for each ragdoll contact.
 */
#include "game/hazards/mechanisms/pushers.h"

#include "engine/core/game_api.h"
#include "engine/physics/collision.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"

using namespace rf;

void applyconstantforce::Start() {
  constantForces = gameObject().GetComponent<ConstantForce>();
  Push();
}

void applyconstantforce::Update() { Push(); }

void applyconstantforce::Push() {
  if (!constantForces) return;
  float length = forceDirection.magnitude();
  // Only the direction's heading counts: (0, 3, 4) becomes (0, 0.6, 0.8), giving (0, 600, 800) N
  // at 1000. A near-zero vector gives no force rather than a division by almost zero.
  Vector3 direction = length > 1e-5f ? forceDirection / length : Vector3::zero();
  (void)constantForces->setForce(direction * forceMagnitude);
}

void applyconstantforce::CheckContent(std::vector<ContentProblem>& out) const {
  if (!gameObject().GetComponent<ConstantForce>())
    out.push_back({"constantForces", "no ConstantForce on its object to drive"});
  if (!gameObject().GetComponent<Rigidbody>())
    out.push_back({"", "no Rigidbody on its object for the force to move"});
}

void ApplyForce::Start() {
  // Bodies added under barrels after this point are not in the list and get no push.
  barrelsRB.clear();
  if (!barrels) return;
  for (Rigidbody* body : barrels->GetComponentsInChildren<Rigidbody>(false))
    barrelsRB.emplace_back(body);
}

void ApplyForce::OnCollisionEnter(const Collision& c) {
  if (!c.gameObject || !c.gameObject->CompareTag("ragdoll")) return;
  for (auto& body : barrelsRB)
    if (body)
      body->AddExplosionForce(applyForce, body->transform().position(), kRadius, 0,
                              ForceMode::Force);
}

void ApplyForce::CheckContent(std::vector<ContentProblem>& out) const {
  if (!barrels)
    out.push_back({"barrels", "not set: a hit bursts nothing"});
  else if (barrels->GetComponentsInChildren<Rigidbody>(false).empty())
    out.push_back({"barrels", "'" + barrels->name + "' holds no Rigidbody to burst"});
}

RF_COMPONENT(applyconstantforce, Behaviour) {
  t.field("forceMagnitude", &applyconstantforce::forceMagnitude);
  t.field("forceDirection", &applyconstantforce::forceDirection);
  t.field("constantForces", &applyconstantforce::constantForces);
}

RF_COMPONENT(ApplyForce, Behaviour) {
  t.field("barrels", &ApplyForce::barrels);
  t.field("barrelsRB", &ApplyForce::barrelsRB);
  t.field("applyForce", &ApplyForce::applyForce);
}
