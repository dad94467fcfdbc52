#include "game/hazards/fields/fan.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"

using namespace rf;

namespace fields {

float InverseSquare(float strength, float distance) {
  // Guard: a distance of (nearly) zero would give an unbounded push.
  if (!(distance > kNearest)) return 0;
  return strength / (distance * distance);
}

}  // namespace fields

void fan::Update() {
  Vector3 p = transform().position();
  Vector3 f = transform().forward().normalized();
  // The side rays are offset in world axes: they do not turn with the fan.
  for (Vector3 origin : {p, p + dist1, p - dist1, p + dist2, p - dist2}) Blow(origin, f);
}

// The editor shows each ray as a line of rayLength in rayColor; the game draws nothing.
void fan::Blow(Vector3 origin, Vector3 forward) {
  RaycastHit hit;
  if (!Physics::Raycast(origin, forward, hit, maxDistance)) {
    distanceToTarget = 0;
    return;
  }
  // The first hit stops the ray, so a wall shields whatever is behind it.
  if (!hit.transform || !hit.transform->gameObject().CompareTag("BodyPart")) return;
  distanceToTarget = hit.distance;
  if (hit.rigidbody)
    hit.rigidbody->AddForce(forward * fields::InverseSquare(forceStrength, hit.distance),
                            ForceMode::Force);
}

void fan::CheckContent(std::vector<ContentProblem>& out) const {
  if (engine().FindGameObjectsWithTag("BodyPart").empty())
    out.push_back({"", "nothing in the scene is tagged \"BodyPart\": the fan's rays blow nothing"});
}

void fan_trigger::OnTriggerEnter(Collider& other) {
  if (std::find(inside_.begin(), inside_.end(), &other) == inside_.end())
    inside_.emplace_back(&other);
}

void fan_trigger::OnTriggerExit(Collider& other) {
  std::erase_if(inside_, [&](const Ref<Collider>& c) { return c == &other; });
}

void fan_trigger::FixedUpdate() {
  // A collider that left the world (destroyed, disabled, deactivated) ends its
  // contact without an exit: forget it, it enters afresh if it comes back.
  std::erase_if(inside_, [](const Ref<Collider>& c) {
    return !c || !c->enabled() || !c->gameObject().activeInHierarchy();
  });
  Vector3 f = transform().forward().normalized();
  Vector3 at = transform().position();
  for (const Ref<Collider>& c : inside_) {
    Rigidbody* body = c->attachedRigidbody();
    if (!body) continue;
    distance = c->transform().position() - at;
    body->AddForce(f * fields::InverseSquare(forceStrength, distance.magnitude()),
                   ForceMode::Force);
  }
}

void fan_trigger::CheckContent(std::vector<ContentProblem>& out) const {
  bool volume = false;
  for (Collider* c : gameObject().GetComponents<Collider>()) volume = volume || c->isTrigger();
  if (!volume) out.push_back({"", "no trigger collider on its object: nothing is ever blown"});
}

RF_COMPONENT(fan, Behaviour) {
  t.field("maxDistance", &fan::maxDistance);
  t.field("distanceToTarget", &fan::distanceToTarget);
  t.field("forceStrength", &fan::forceStrength);
  t.field("rayLength", &fan::rayLength);
  t.field("rayColor", &fan::rayColor);
  t.field("dist1", &fan::dist1);
  t.field("dist2", &fan::dist2);
}

RF_COMPONENT(fan_trigger, Behaviour) {
  t.field("distance", &fan_trigger::distance);
  t.field("forceStrength", &fan_trigger::forceStrength);
}
