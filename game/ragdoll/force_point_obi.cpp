/*
 * Drags a ragdoll part in levels that also have a soft body. After a press has picked the nearest
 * part, the base class compares its distance with the particle picker's; if the ragdoll keeps the
 * finger, each held frame first loosens the pinning of the chosen ragdoll and then, within reach,
 * applies the spring. A picked hand is pulled through its upper arm, any other part through its
 * own body.
 */
#include "game/ragdoll/force_point_obi.h"

#include <fmt/format.h>

#include "engine/core/game_api.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "game/ragdoll/pin_weight.h"
#include "engine/kits/softbody/particle_picker.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"
#include "game/ragdoll/select_nearest_joint.h"

using namespace rf;

namespace {
constexpr float kLimp = 0.01f;
constexpr float kHeldOther = 0.55f;

Collider* ColliderOnParent(const Transform& t) {
  Transform* parent = t.parent();
  return parent ? parent->gameObject().GetComponent<Collider>() : nullptr;
}
}  // namespace

// Press calls this only after checking selectNearestJoint, so it is used here without a test. With
// no particle picker the base class skips the distance comparison and the ragdoll keeps the press.
void forcePointObi::AfterNearest() {
  if (!obiParticlePicker) {
    Debug::LogError("forcePointObi on '" + PathOf(gameObject()) +
                    "': no obiParticlePicker, so the soft body cannot take a press");
    return;
  }
  Debug::Log(fmt::format("joint distance{:g}||obiballdist{:g}", selectNearestJoint->closestDistance,
                         obiParticlePicker->lastPickDistance));
}

void forcePointObi::WhileDragging(Vector3 partPos, bool inReach) {
  ApplyHeldPinning();
  if (inReach) applyforceToDoll(partPos);
}

// Runs on every dragging frame, even out of reach. With two ragdolls the chosen one goes limp at
// 0.01 and the other is set to 0.55; a choice of 0 leaves the pins as they are. Release in the
// base class puts them back.
void forcePointObi::ApplyHeldPinning() {
  float chosen = selectNearestJoint ? selectNearestJoint->choosenRagdoll : 0;
  if (istheretwoBody) {
    if (chosen == 1) {
      SetPin(ragdollPuppet, kLimp);
      SetPin(ragdollPuppet1, kHeldOther);
    } else if (chosen == 2) {
      SetPin(ragdollPuppet, kHeldOther);
      SetPin(ragdollPuppet1, kLimp);
    }
  } else if (chosen != 0) {
    SetPin(ragdollPuppet, kLimp);
  }
}

// Once a frame, with the frame's time: the spring without the line-only case.
void forcePointObi::applyforceToDoll(Vector3 P) {
  Vector3 F = currentMousePositionWithRespToWorld;
  float L = Vector3::Distance(P, F);
  Vector3 n = L > 0.00001f ? (F - P) / L : Vector3();
  float m = L * springForce;
  forceMagnitude = m;
  if (!selectNearestJoint) return;
  Collider* picked = selectNearestJoint->closestCollider.get();
  Rigidbody* body = selectNearestJoint->closestRigidbody.get();
  if (!picked || !body) return;
  ShowLine(P, F);
  float dt = Time::deltaTime();
  const GameObject& part = picked->gameObject();
  if (part.name == "hand.l" || part.name == "hand.r") {
    // The pull goes to the upper arm, with no damping; the hand itself gets a nudge.
    Collider* arm = ColliderOnParent(part.transform());
    // Climbs exactly two parents, hand to arm to upper arm. If either has no collider, the line is
    // already drawn but no force is applied.
    Collider* upper = arm ? ColliderOnParent(arm->transform()) : nullptr;
    if (!upper) return;
    if (Rigidbody* rb = upper->attachedRigidbody())
      rb->AddForce(n * m * 1.2f * 1000.0f * dt, ForceMode::Force);
    // n has length 1 at most, so this is a push of about 1 N, without the spring or the frame
    // time.
    if (Rigidbody* hand = picked->attachedRigidbody()) hand->AddForce(n, ForceMode::Force);
    return;
  }
  // Damping is taken off before scaling: a 0.01 m stretch gives 10000, a speed of 2 m/s toward the
  // finger with damping 20 takes off 40, and at 0.02 s the result is 9960 * 20 = 199200 N.
  body->AddForce((n * m - body->velocity() * dampingFactor) * 1000.0f * dt, ForceMode::Force);
}

void forcePointObi::CheckContent(std::vector<ContentProblem>& out) const {
  forcePointVariant::CheckContent(out);
  if (!obiParticlePicker)
    out.push_back({"obiParticlePicker",
                   "not set: a soft-body level needs its particle picker, "
                   "or every press drags the ragdoll"});
}

RF_COMPONENT(forcePointObi, forcePointVariant) {}
