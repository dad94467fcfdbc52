/*
 * Three followers share the same two rules: Rate turns speed and frame time into a fraction, and
 * Step moves one coordinate by that fraction. Each Update reads its own position, replaces the
 * axes it follows and writes the result back, so the other axes keep their values. Without a
 * target the object stays where it is.
 */
#include "game/ragdoll/rig_helpers_follow.h"

#include <cmath>

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"

using namespace rf;

// With own 0, target 2, threshold 0.5 and k 0.1 the result is 0.2. Movement stops once the gap is
// no larger than the threshold, so the object normally rests short of the target.
float follow_rule::Step(float own, float target, float threshold, float k) {
  if (std::fabs(target - own) > threshold) return own + (target - own) * k;
  return own;
}

// The clamp keeps a long frame from overshooting: 5 * 0.02 s gives 0.1, while 5 * 0.3 s would give
// 1.5 and becomes 1.
float follow_rule::Rate(float followSpeed, float seconds) {
  return Mathf::Clamp01(followSpeed * seconds);
}

namespace {
// Called from every Update, so an unset target logs this warning each frame.
bool HasTarget(const Ref<Transform>& target) {
  if (target) return true;
  Debug::LogWarning("Target is not set.");
  return false;
}
}  // namespace

void ragdollFollow::Update() {
  if (!HasTarget(target)) return;
  float k = follow_rule::Rate(followSpeed, Time::deltaTime());
  Vector3 p = transform().position();
  p.x = follow_rule::Step(p.x, target->position().x, xThreshold, k);
  transform().setPosition(p);
}

// The y step starts from where the x step of the same frame left the object.
void ragdollFollowXy::Update() {
  if (!HasTarget(target)) return;
  float k = follow_rule::Rate(followSpeed, Time::deltaTime());
  Vector3 goal = target->position();
  Vector3 p = transform().position();
  p.x = follow_rule::Step(p.x, goal.x, xThreshold, k);
  transform().setPosition(p);
  p = transform().position();
  p.y = follow_rule::Step(p.y, goal.y, yThreshold, k);
  transform().setPosition(p);
}

void RagdollFollowY::Update() {
  if (!HasTarget(target)) return;
  float k = follow_rule::Rate(followSpeed, Time::deltaTime());
  Vector3 p = transform().position();
  p.y = follow_rule::Step(p.y, target->position().y, yThreshold, k);
  transform().setPosition(p);
}

RF_COMPONENT(ragdollFollow, Behaviour) {
  t.field("target", &ragdollFollow::target);
  t.field("followSpeed", &ragdollFollow::followSpeed);
  t.field("xThreshold", &ragdollFollow::xThreshold);
}

RF_COMPONENT(ragdollFollowXy, Behaviour) {
  t.field("target", &ragdollFollowXy::target);
  t.field("followSpeed", &ragdollFollowXy::followSpeed);
  t.field("xThreshold", &ragdollFollowXy::xThreshold);
  t.field("yThreshold", &ragdollFollowXy::yThreshold);
}

RF_COMPONENT(RagdollFollowY, Behaviour) {
  t.field("target", &RagdollFollowY::target);
  t.field("followSpeed", &RagdollFollowY::followSpeed);
  t.field("yThreshold", &RagdollFollowY::yThreshold);
}
