/*
 * Pulls only props named "spike" with the finger. The base frame step supplies the press, the pick
 * and the world point under the finger; a held frame within reach passes the part's position to
 * applyforceToDoll, which checks the name before it draws the line and pushes. The first ragdoll's
 * pin weight goes to 0.55 on each press and is not lowered here.
 */
#include "game/ragdoll/force_point_not_force.h"

#include "engine/core/game_api.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"
#include "game/ragdoll/ragdoll_ref.h"
#include "game/ragdoll/select_nearest_joint.h"

using namespace rf;

namespace {
constexpr const char* kSpike = "spike";
}

void forcePointNotForce::OnPress() {
  if (ragdollPuppet) ragdollPuppet->setPinWeight(0.55f);
}

void forcePointNotForce::WhileDragging(Vector3 partPos, bool inReach) {
  if (!inReach) return;
  applyforceToDoll(partPos);
  IsPicked = true;
}

// A spike only, without damping: anything else picked gets no line and no force.
void forcePointNotForce::applyforceToDoll(Vector3 P) {
  if (!selectNearestJoint) return;
  Collider* picked = selectNearestJoint->closestCollider.get();
  if (!picked || picked->gameObject().name != kSpike) return;
  Vector3 F = currentMousePositionWithRespToWorld;
  float L = Vector3::Distance(P, F);
  // A unit direction, or the zero vector when the part is already at the finger, which avoids
  // dividing by zero.
  Vector3 n = L > 0.00001f ? (F - P) / L : Vector3();
  float m = L * springForce;
  forceMagnitude = m;
  Rigidbody* body = selectNearestJoint->closestRigidbody.get();
  if (!body) return;
  ShowLine(P, F);
  if (!gameObject().GetComponentInParent<RagdollRef>()) return;  // line only
  // Runs once a frame, so the push scales with frame time: at 0.02 s the factor is 20, and a 0.5 m
  // stretch at a springForce of 1000000 gives 500000 * 20 = 10000000 N.
  body->AddForce(n * m * Time::deltaTime() * 1000.0f, ForceMode::Force);
}

void forcePointNotForce::CheckContent(std::vector<ContentProblem>& out) const {
  forcePointVariant::CheckContent(out);
  if (!gameObject().GetComponentInParent<RagdollRef>())
    out.push_back({"", "no RagdollRef on this object or above it, so a spike is never pushed"});
  bool spike = false;
  for (const Collider* c : engine().FindObjectsOfType<Collider>(true))
    if (c->gameObject().name == kSpike && c->attachedRigidbody()) spike = true;
  if (!spike)
    out.push_back({"",
                   "no object named \"spike\" with a collider and a rigid body in the scene, "
                   "so nothing can be dragged"});
}

RF_COMPONENT(forcePointNotForce, forcePointVariant) {
  t.field("IsPicked", &forcePointNotForce::IsPicked);
}
