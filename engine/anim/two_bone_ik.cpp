#include "engine/anim/two_bone_ik.h"

#include <cmath>

namespace rf {

namespace {

constexpr float kTiny = 1e-6f;

// A unit vector at right angles to dir, pointing toward `toward` as far as it can.
Vector3 BendDirection(Vector3 dir, Vector3 toward) {
  Vector3 side = toward - dir * Vector3::Dot(toward, dir);
  if (side.sqrMagnitude() > kTiny) return side.normalized();
  Vector3 any = std::fabs(dir.y) < 0.9f ? Vector3::up() : Vector3::forward();
  return Vector3::Cross(dir, Vector3::Cross(any, dir)).normalized();
}

void TurnBone(Transform& bone, Vector3 from, Vector3 to) {
  if (from.sqrMagnitude() < kTiny || to.sqrMagnitude() < kTiny) return;
  bone.setRotation(Quaternion::FromToRotation(from, to) * bone.rotation());
}

}  // namespace

void SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const TwoBoneGoal& goal) {
  Vector3 a = upper.position(), b = lower.position(), c = end.position();
  float w = Mathf::Clamp01(goal.positionWeight);
  if (w > 0) {
    float l1 = (b - a).magnitude(), l2 = (c - b).magnitude();
    Vector3 target = Vector3::LerpUnclamped(c, goal.position, w);
    Vector3 toTarget = target - a;
    float d = toTarget.magnitude();
    if (l1 > kTiny && l2 > kTiny && d > kTiny) {
      Vector3 dir = toTarget / d;
      d = Mathf::Clamp(d, std::fabs(l1 - l2) + kTiny, l1 + l2 - kTiny);
      // Law of cosines: the angle at the upper joint between the goal line and the upper bone.
      float cosA = Mathf::Clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f);
      float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
      Vector3 bend = BendDirection(dir, (goal.hint ? *goal.hint : b) - a);
      Vector3 newB = a + dir * (l1 * cosA) + bend * (l1 * sinA);
      TurnBone(upper, b - a, newB - a);
      // The upper turn carried the lower bone along; aim it at the goal now.
      Vector3 bNow = lower.position();
      TurnBone(lower, end.position() - bNow, a + dir * d - bNow);
    }
  }
  float rw = Mathf::Clamp01(goal.rotationWeight);
  if (rw > 0) end.setRotation(Quaternion::Slerp(end.rotation(), goal.rotation, rw));
}

}  // namespace rf
