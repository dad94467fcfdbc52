/*
 * Prepares bodies and collisions at the start of play. TheJointening goes through its child
 * bodies, sets each mass and joins the body to its neighbours, with joint strength falling as
 * height rises. Enable_Rigidbody instead waits for a contact, and IgnorCollisions goes once
 * through the colliders under PM. The checks report the placements and values with which these
 * steps would do nothing or fail.
 */
#include "game/hazards/mechanisms/physics_setup.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/game_api.h"
#include "engine/physics/physics.h"
#include "engine/reflect/register.h"

using namespace rf;

// With the defaults, a piece at 30 m gets 30 + 2^7 = 158, and one at 22 m gets 30 + 10^7. Above
// kTopHeight the base is negative, so the power may be negative or, for a fractional exponent, not
// a number.
float TheJointening::BreakForceAt(float y) const {
  return breakforce + std::pow(kTopHeight - y, heightMulti);
}

// Shares breakforce as its floor but halves the height term: at 30 m it gives 30 + 64 = 94.
float TheJointening::BreakTorqueAt(float y) const {
  return breakforce + 0.5f * std::pow(kTopHeight - y, heightMulti);
}

void TheJointening::Start() {
  for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>(false)) {
    // A rejected mass is only logged; the body keeps its place in the stack and is still joined.
    if (Status s = body->setMass(overrideMass); !s)
      Debug::LogWarning("TheJointening: '" + body->gameObject().name + "': " + s.error());
    JoinNeighbours(*body);
  }
}

void TheJointening::JoinNeighbours(Rigidbody& body) {
  for (Collider* c : Physics::OverlapSphere(body.position(), kTouchRadius)) {
    // Keeps joints inside this stack. The comparison is with the collider's topmost object, which
    // is why this component has to sit on a root.
    if (&c->transform().root()->gameObject() != &gameObject()) continue;
    // The search sphere also finds the body's own colliders, and a body must not be joined to
    // itself.
    if (c->attachedRigidbody() == &body) continue;
    GameObject& piece = c->gameObject();
    // A joint holds the body on its own object; a collider without one has nothing to hold.
    if (!piece.GetComponent<Rigidbody>()) continue;
    float y = piece.transform().position().y;
    float force = BreakForceAt(y), torque = BreakTorqueAt(y);
    // Written as a negated test so that a result that is not a number is refused along with zero
    // and negative strengths.
    if (!(force > 0 && torque > 0)) {
      Debug::LogWarning(
          fmt::format("TheJointening: '{}' at a height of {:g} m is above {:g} m; it gets no joint",
                      piece.name, y, kTopHeight));
      continue;
    }
    auto& joint = piece.AddComponent<FixedJoint>();
    joint.setConnectedBody(&body);
    (void)joint.setBreakForce(force);
    (void)joint.setBreakTorque(torque);
  }
}

void TheJointening::CheckContent(std::vector<ContentProblem>& out) const {
  if (gameObject().transform().parent())
    out.push_back(
        {"", "not on a root object: no collider's root is its object, so it joins nothing"});
  for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>(false)) {
    float y = body->transform().position().y;
    if (y > kTopHeight)
      out.push_back({"", fmt::format("piece '{}' is at a height of {:g} m, above {:g} m, where "
                                     "its joints have no strength",
                                     body->gameObject().name, y, kTopHeight)});
  }
  if (!(overrideMass > 0)) out.push_back({"overrideMass", "must be above 0 kg"});
}

void Enable_Rigidbody::OnCollisionEnter(const Collision& c) {
  // The tag is read from the object holding the other rigidbody, so a collider without a body
  // never wakes this one.
  if (!c.rigidbody || !c.rigidbody->gameObject().CompareTag("ragdoll")) return;
  if (auto* own = gameObject().GetComponent<Rigidbody>()) own->setIsKinematic(false);
}

void Enable_Rigidbody::CheckContent(std::vector<ContentProblem>& out) const {
  if (!gameObject().GetComponent<Rigidbody>())
    out.push_back({"", "no Rigidbody on its object to wake"});
}

void IgnorCollisions::Start() {
  colliders.clear();
  if (!PM) return;
  Collider* own = gameObject().GetComponent<Collider>();
  for (Collider* c : PM->GetComponentsInChildren<Collider>(false)) {
    // The list records the colliders found even when this object has no collider of its own to
    // pair with them.
    colliders.emplace_back(c);
    if (own) Physics::IgnoreCollision(*own, *c);
  }
}

void IgnorCollisions::CheckContent(std::vector<ContentProblem>& out) const {
  if (!PM) out.push_back({"PM", "not set: nothing is ignored"});
  if (!gameObject().GetComponent<Collider>())
    out.push_back({"", "no collider on its object to ignore the others with"});
}

RF_COMPONENT(TheJointening, Behaviour) {
  t.field("breakforce", &TheJointening::breakforce);
  t.field("overrideMass", &TheJointening::overrideMass);
  t.field("heightMulti", &TheJointening::heightMulti);
}

RF_COMPONENT(Enable_Rigidbody, Behaviour) {}

RF_COMPONENT(IgnorCollisions, Behaviour) {
  t.field("PM", &IgnorCollisions::PM);
  t.field("colliders", &IgnorCollisions::colliders);
}

RF_COMPONENT(keepColliders, Behaviour) {
  t.field("CollidersObject", &keepColliders::CollidersObject);
  t.field("WithoutCollidersObject", &keepColliders::WithoutCollidersObject);
}
