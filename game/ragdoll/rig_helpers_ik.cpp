/*
 * Places and turns objects from other transforms, in three separate components. IKPositionFollow
 * and RagdollBikeIK copy world poses each frame, and RagdollBikeIK also hands limb targets to the
 * rider's Animator in the IK callback. CustomIKController turns a handle with the two ik_rule
 * functions when it has a hint, and with LookAt when it has none. Unset references are skipped
 * without a message.
 */
#include "game/ragdoll/rig_helpers_ik.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/reflect/register.h"

using namespace rf;

float ik_rule::AngleBetween(Vector3 a, Vector3 b) {
  float lengths = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  // A vector of zero length has no direction, and dividing by it would give no usable cosine.
  if (lengths < 1e-15f) return 0;
  // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
  float cosine = Mathf::Clamp(Vector3::Dot(a, b) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

void ik_rule::RotateAround(Transform& t, Vector3 point, Vector3 axis, float degrees) {
  if (axis.sqrMagnitude() < 1e-12f) return;
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  // The offset from the point is rotated and added back, so the object orbits the point while
  // turning by the same amount. When the point is its own position the offset is zero and only the
  // rotation changes. Normalizing keeps rounding errors from building up over repeated turns.
  t.SetPositionAndRotation(point + q * (t.position() - point), (q * t.rotation()).normalized());
}

void IKPositionFollow::Update() {
  if (objectToFollow)
    objectToFollow->SetPositionAndRotation(transform().position(), transform().rotation());
}

void RagdollBikeIK::Start() {
  // Replaces any Animator stored in the field when ragdoll is set; without a ragdoll the stored
  // one is kept.
  if (ragdoll) ragdollAnimator = ragdoll->GetComponent<Animator>();
}

void RagdollBikeIK::Update() {
  if (!bike || !ragdoll) return;
  const Transform& b = bike->transform();
  ragdoll->transform().SetPositionAndRotation(b.position(), b.rotation());
}

void RagdollBikeIK::OnAnimatorIK(int) {
  if (!ragdollAnimator) return;
  // Holds pointers to the member references, so each goal is paired with its target without
  // copying the reference.
  const std::pair<AvatarIKGoal, const Ref<Transform>*> goals[] = {
      {AvatarIKGoal::LeftHand, &leftHandIKTarget},
      {AvatarIKGoal::RightHand, &rightHandIKTarget},
      {AvatarIKGoal::LeftFoot, &leftFootIKTarget},
      {AvatarIKGoal::RightFoot, &rightFootIKTarget}};
  for (const auto& [goal, target] : goals) {
    // A limb without a target is left out entirely, so its weights are not touched here; the
    // others follow their targets at full weight.
    if (!*target) continue;
    ragdollAnimator->SetIKPositionWeight(goal, 1);
    ragdollAnimator->SetIKRotationWeight(goal, 1);
    ragdollAnimator->SetIKPosition(goal, (*target)->position());
    ragdollAnimator->SetIKRotation(goal, (*target)->rotation());
  }
}

// Turning the handle about its own position never moves it, so target, hint
// and handle stay put and the ten turns all use one axis and one angle.
void CustomIKController::Update() {
  if (!target || !ikHandle) return;
  Transform& handle = *ikHandle;
  Vector3 aim = target->position();
  if (hintTransform) {
    Vector3 hint = hintTransform->position();
    for (int i = 0; i < 10; ++i) {
      Vector3 u = (aim - hint).normalized();
      Vector3 v = (aim - handle.position()).normalized();
      // The cross product is zero when target, hint and handle lie on one line, and RotateAround
      // then leaves the handle as it is.
      Vector3 axis = Vector3::Cross(u, v);
      // This is the angle at the target between the directions from handle and hint.
      float angle = ik_rule::AngleBetween(aim - handle.position(), aim - hint);
      ik_rule::RotateAround(handle, handle.position(), axis, angle);
    }
  } else {
    handle.LookAt(aim);
  }
  Vector3 solved = handle.position();
  handle.setPosition(Vector3::Lerp(handle.position(), solved, Mathf::Clamp01(weight)));
}

RF_COMPONENT(IKPositionFollow, Behaviour) {
  t.field("objectToFollow", &IKPositionFollow::objectToFollow);
}

RF_COMPONENT(RagdollBikeIK, Behaviour) {
  t.field("bike", &RagdollBikeIK::bike);
  t.field("ragdoll", &RagdollBikeIK::ragdoll);
  t.field("leftHandIKTarget", &RagdollBikeIK::leftHandIKTarget);
  t.field("rightHandIKTarget", &RagdollBikeIK::rightHandIKTarget);
  t.field("leftFootIKTarget", &RagdollBikeIK::leftFootIKTarget);
  t.field("rightFootIKTarget", &RagdollBikeIK::rightFootIKTarget);
  t.field("ragdollAnimator", &RagdollBikeIK::ragdollAnimator);
}

RF_COMPONENT(CustomIKController, Behaviour) {
  t.field("target", &CustomIKController::target);
  t.field("ikHandle", &CustomIKController::ikHandle);
  t.field("hintTransform", &CustomIKController::hintTransform);
  t.field("weight", &CustomIKController::weight);
}
