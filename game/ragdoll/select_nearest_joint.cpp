/*
 * Finds what a press should drag and stores the result in public fields. nearest scans the
 * colliders in a sphere, classifies each with KindOf and keeps the closest accepted one, then
 * looks up its body and its ragdoll's number. Props have side effects on top: bodies leave
 * kinematic mode, a stone can set the shared vehicle throttle, and tank parts are released by a
 * timed coroutine.
 */
#include "game/ragdoll/select_nearest_joint.h"

#include <limits>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"
#include "game/hazards/vehicles/car_control.h"
#include "game/ragdoll/ragdoll_ref.h"

using namespace rf;

namespace {

void MakeDynamic(GameObject* go) {
  if (!go) return;
  if (auto* rb = go->GetComponent<Rigidbody>()) rb->setIsKinematic(false);
}

// The count test is needed because index 1 exists only from two children on.
void HideSecondChild(GameObject& go) {
  if (go.transform().childCount() > 1) go.transform().GetChild(1)->gameObject().SetActive(false);
}

}  // namespace

// The tests run in order, and an object named "spike" counts as a part whatever its tag.
// Everything that matches none of them cannot be dragged.
selectNearestJoint::Kind selectNearestJoint::KindOf(const Collider& c) {
  const GameObject& go = c.gameObject();
  if (go.CompareTag("ragdoll") || go.name == "spike") return Kind::Part;
  if (go.CompareTag("breaker")) return Kind::Breaker;
  if (go.CompareTag("TankBreaker")) return Kind::TankPart;
  if (go.CompareTag("buildozerStone")) return Kind::Stone;
  if (go.CompareTag("buildozerStoneChild")) return Kind::StoneChild;
  return Kind::None;
}

void selectNearestJoint::nearest(Vector3 startpos) {
  startpo = startpos;
  closestCollider.reset();
  // Infinity lets the first accepted collider win whatever its distance; it remains here when
  // nothing is found.
  closestDistance = std::numeric_limits<float>::infinity();
  for (Collider* c : Physics::OverlapSphere(startpos, searchRadius)) {
    Kind kind = KindOf(*c);
    if (kind == Kind::None) continue;
    // Measured to the object's origin, not its surface, so a large prop can lose to a small part
    // whose origin is closer.
    float d = Vector3::Distance(startpos, c->transform().position());
    if (d >= closestDistance) continue;  // on a tie the earlier candidate stays
    closestDistance = d;
    closestCollider = c;
    ApplyPickSideEffect(kind, *c);
  }
  if (!closestCollider) return;  // the previous body and ragdoll stay
  GameObject& go = closestCollider->gameObject();
  closestRigidbody = go.GetComponent<Rigidbody>();
  RagdollRef* ref = go.GetComponentInParent<RagdollRef>();
  // A pick outside any RagdollRef gives 0, which keeps the number of an earlier pick from
  // lingering.
  choosenRagdoll = ref ? ref->ragdollNumber : 0;
  // A foot's last segment has no body of its own: drag the one above it.
  if (!closestRigidbody && go.CompareTag("ragdoll") &&
      (go.name == "foot.l.last" || go.name == "foot.r.last")) {
    // The search starts at the parent and goes on upward, so the nearest body above the foot is
    // taken.
    Transform* parent = go.transform().parent();
    closestRigidbody = parent ? parent->gameObject().GetComponentInParent<Rigidbody>() : nullptr;
  }
}

void selectNearestJoint::ApplyPickSideEffect(Kind kind, Collider& c) {
  GameObject& go = c.gameObject();
  switch (kind) {
    case Kind::Breaker:
      MakeDynamic(&go);
      break;
    case Kind::TankPart:
      setNonKinematicRigids();
      break;
    case Kind::Stone:
      MakeDynamic(&go);
      // The stone's first child is freed along with it, while its second child is hidden below.
      if (go.transform().childCount() > 0) MakeDynamic(&go.transform().GetChild(0)->gameObject());
      StartBulldozer();
      HideSecondChild(go);
      break;
    // The same release reached from the child: it frees itself and its parent, and the hidden
    // object is the parent's second child.
    case Kind::StoneChild: {
      MakeDynamic(&go);
      StartBulldozer();
      Transform* parent = go.transform().parent();
      if (parent) {
        MakeDynamic(&parent->gameObject());
        HideSecondChild(parent->gameObject());
      }
      break;
    }
    default:
      break;
  }
}

// Grabbing a stone sets the vehicles' throttle: the bulldozer starts to roll.
void selectNearestJoint::StartBulldozer() const {
  // vInput is static, so the value is shared by everything that reads it; outside a buildozerLevel
  // it is left alone.
  if (buildozerLevel) CarControl::vInput = kBulldozerThrottle;
}

// Returns at once; the parts come loose later. A repeated call starts another release, which sets
// the same bodies dynamic again.
void selectNearestJoint::setNonKinematicRigids() { StartCoroutine(ReleaseTankParts()); }

// The tank falls apart in two waves: all but the last three parts, then those.
Routine selectNearestJoint::ReleaseTankParts() {
  co_await WaitForSeconds(0.5f);
  size_t n = partsToEffectTankLevel.size();
  // The test avoids unsigned wrap-around for short lists. With 8 parts, 5 go after 0.5 s and 3
  // after 0.7 s; with 2 parts, both wait for the second wave.
  size_t firstWave = n > 3 ? n - 3 : 0;
  for (size_t i = 0; i < firstWave; ++i) MakeDynamic(partsToEffectTankLevel[i].get());
  co_await WaitForSeconds(0.2f);
  // The size is read again because the list may have changed during the wait.
  for (size_t i = firstWave; i < partsToEffectTankLevel.size(); ++i)
    MakeDynamic(partsToEffectTankLevel[i].get());
}

RF_COMPONENT(selectNearestJoint, Behaviour) {
  t.field("searchRadius", &selectNearestJoint::searchRadius);
  t.field("closestCollider", &selectNearestJoint::closestCollider);
  t.field("closestRigidbody", &selectNearestJoint::closestRigidbody);
  t.field("closestDistance", &selectNearestJoint::closestDistance);
  t.field("choosenRagdoll", &selectNearestJoint::choosenRagdoll);
  t.field("startpo", &selectNearestJoint::startpo);
  t.field("buildozerLevel", &selectNearestJoint::buildozerLevel);
  t.field("partsToEffectTankLevel", &selectNearestJoint::partsToEffectTankLevel);
  t.op("nearest", &selectNearestJoint::nearest);
  t.op("setNonKinematicRigids", &selectNearestJoint::setNonKinematicRigids);
}
