/*
 * Three independent components that change a rig without being called by game code. One switches
 * the Animator off during a drag, one raises the puppet's mapping weight in a coroutine, and one
 * collects the ragdoll's bodies, pushes the main one and frees them all from kinematic mode. They
 * share no state with each other.
 */
#include "game/ragdoll/rig_helpers_anim.h"

#include "engine/anim/animator.h"
#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"
#include "game/ragdoll/force_point.h"

using namespace rf;

namespace {
constexpr float kStartMapping = 0.2f;
constexpr float kRampDelay = 1.5f;     // seconds
constexpr float kRampDuration = 1.0f;  // seconds
constexpr float kKickImpulse = 2000;   // N s along world +z
}  // namespace

void ragdollAnimManager::Start() {
  anim = GetComponent<Animator>();
  forcePoint = engine().FindObjectOfType<::forcePoint>();
}

void ragdollAnimManager::Update() {
  if (!anim) return;
  // With a forcePoint in the scene its isPicked flag alone decides; the mouse button is only the
  // fallback for scenes without one.
  if (forcePoint) {
    anim->setEnabled(!forcePoint->isPicked);
    return;
  }
  if (Input::GetMouseButtonDown(0)) anim->setEnabled(false);
  if (Input::GetMouseButtonUp(0)) anim->setEnabled(true);
}

void readjustRagdoll::Start() {
  if (!ragdollPuppet) {
    Debug::LogWarning("readjustRagdoll on '" + PathOf(gameObject()) +
                      "': ragdollPuppet is not set");
    return;
  }
  // Ramp uses the puppet before its first wait without a test, so it must start only after the
  // null check above.
  StartCoroutine(Ramp());
}

Routine readjustRagdoll::Ramp() {
  ragdollPuppet->setMappingWeight(kStartMapping);
  co_await WaitForSeconds(kRampDelay);
  float elapsed = 0;
  while (elapsed < kRampDuration) {
    float t = Mathf::Clamp01(elapsed / kRampDuration);
    // The puppet is tested again on each pass because it may be gone after a wait. Halfway, at 0.5
    // s, the weight is 0.2 + 0.8 * 0.5 = 0.6.
    if (ragdollPuppet) ragdollPuppet->setMappingWeight(kStartMapping + (1 - kStartMapping) * t);
    elapsed += Time::deltaTime();
    co_await NextFrame{};
  }
  Debug::Log("Final Value: 1");
}

void RagdollController::Awake() {
  rbs.clear();
  // The list is rebuilt from the hierarchy, so entries stored in the registered rbs field do not
  // survive Awake.
  for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>()) rbs.emplace_back(rb);
  if (mainRb) mainRb->AddForce(Vector3::forward() * kKickImpulse, ForceMode::Impulse);
}

void RagdollController::OnEnable() {
  for (const Ref<Rigidbody>& rb : rbs)
    if (rb) rb->setIsKinematic(false);
}

RF_COMPONENT(ragdollAnimManager, Behaviour) {
  t.field("anim", &ragdollAnimManager::anim);
  t.field("forcePoint", &ragdollAnimManager::forcePoint);
}

RF_COMPONENT(readjustRagdoll, Behaviour) {
  t.field("ragdollPuppet", &readjustRagdoll::ragdollPuppet);
}

RF_COMPONENT(RagdollController, Behaviour) {
  t.field("mainRb", &RagdollController::mainRb);
  t.field("rbs", &RagdollController::rbs);
}
