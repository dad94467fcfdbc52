/*
 * Breaks a ragdoll apart when one of its parts takes a hard enough hit, touches a vehicle or is
 * exploded by a BreakRagdoll volume. The collision and trigger callbacks choose a path, Sever
 * detaches the muscles and frees the joints, and WinStep reports the win. Parts share the win
 * count through RagdollRef, while hasHitGround belongs to each part and stops only its ground and
 * breaker hits.
 */
#include "game/ragdoll/head_collision_break.h"

#include "engine/core/game_api.h"
#include "engine/kits/puppet/joint_break_broadcaster.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/configurable_joint.h"
#include "engine/reflect/register.h"
#include "engine/render/renderer.h"
#include "game/flow/game_manager.h"
#include "game/ragdoll/ragdoll_ref.h"

using namespace rf;

void headCollisionBreak::Start() {
  ragdollRef = gameObject().GetComponentInParent<RagdollRef>();
  ragdollPuppet = gameObject().GetComponentInParent<RagdollPuppet>();
  jointBreakBroadcaster = gameObject().GetComponent<JointBreakBroadcaster>();
}

// Impulses must exceed their threshold: with the defaults, a ground hit of exactly 200 N s does
// nothing, and a breaker needs more than 130. Vehicle contact ignores both the impulse and
// hasHitGround.
void headCollisionBreak::OnCollisionEnter(const Collision& c) {
  if (!c.gameObject) return;
  const std::string& tag = c.gameObject->tag;
  float impulse = c.impulse.magnitude();
  if (tag == "ground" && !hasHitGround) {
    if (impulse > impactThresholdOnground) Break(Path::Ground);
  } else if (tag == "breaker" && !hasHitGround) {
    if (impulse > breakerImpact) Break(Path::Breaker);
  }
  if (tag == "breaker_nonTouchable" && !hasHitGround && impulse > breakerImpact)
    Break(Path::Breaker);
  if (tag == "buidozerBody") Break(Path::Vehicle);
}

void headCollisionBreak::OnTriggerEnter(Collider& other) {
  const std::string& tag = other.gameObject().tag;
  if (tag != "buidozerBody" && tag != "TankBreaker") return;
  Debug::Log("Buildozer hit");
  Break(Path::Vehicle);
}

// Severs before the win step, the reverse of Break, so isbreakerOnly is already set when Win runs.
void headCollisionBreak::explode() {
  Sever(Path::Explode);
  WinStep();
}

void headCollisionBreak::Break(Path path) {
  WinStep();
  if (path == Path::Vehicle) Debug::Log("Here");
  Sever(path);
}

void headCollisionBreak::WinStep() {
  GameManager* gm = GameManager::Instance();
  // The count must be exactly 1. The first part to get here sets it to 0, so later breaks under
  // the same RagdollRef skip Win but still sever their own part.
  if (!gm || !ragdollRef || ragdollRef->numberofRagdoll != 1) return;
  ragdollRef->numberofRagdoll = 0;
  gm->isWin = false;
  gm->Win();
}

// Steps 2 to 6 of a break: the part comes off, its joints fly apart, the skin greys.
void headCollisionBreak::Sever(Path path) {
  if (ragdollRef) ragdollRef->isbreakerOnly = true;
  hasHitGround = true;
  if (ragdollPuppet && jointBreakBroadcaster) {
    // Indices are muscle positions in the puppet, so the chains below depend on its muscle order.
    // A part at 13 severs 13, 14 and 15 on a ground hit, but only asks for 13 and 14 when
    // exploding; an index not listed asks only for its own muscle.
    int own = jointBreakBroadcaster->muscleIndex();
    RagdollPuppet& p = *ragdollPuppet;
    p.DisconnectMuscleRecursive(own, MuscleDisconnectMode::Sever);
    bool exploding = path == Path::Explode;
    if (own == 9) {
      p.DisconnectMuscleRecursive(10, MuscleDisconnectMode::Explode);
      p.DisconnectMuscleRecursive(11, MuscleDisconnectMode::Sever);
    } else if (own == 10) {
      p.DisconnectMuscleRecursive(11, MuscleDisconnectMode::Sever);
    } else if (own == 13) {
      p.DisconnectMuscleRecursive(14, MuscleDisconnectMode::Sever);
      if (!exploding) p.DisconnectMuscleRecursive(15, MuscleDisconnectMode::Sever);
    } else if (own == 14 && !exploding) {
      p.DisconnectMuscleRecursive(15, MuscleDisconnectMode::Sever);
    }
  }
  if (ragdollPuppet) {
    ragdollPuppet->setFixTargetPose(false);
    // Only ground hits and explosions change the pin power; breaker and vehicle breaks leave it as
    // it was.
    if (path == Path::Ground || path == Path::Explode) ragdollPuppet->setPinPower(8);
  }
  // Done outside the puppet checks, so the joints on and below this part are freed even when no
  // puppet was found.
  for (ConfigurableJoint* j : gameObject().GetComponentsInChildren<ConfigurableJoint>(true))
    j->SetLinearMotion(ConfigurableJointMotion::Free);
  if (skinnedMeshRenderer) skinnedMeshRenderer->setMaterials(greyMaterial);
}

// Collects the parts once, from the puppet's object downward; parts added later are not included.
// Without a puppet nothing is collected.
void BreakRagdoll::Start() {
  if (!ragdollPuppet) return;
  parts.clear();
  for (auto* part : ragdollPuppet->gameObject().GetComponentsInChildren<headCollisionBreak>(true))
    parts.emplace_back(part);
}

// Each collider tagged "ragdoll" that enters calls explode on every collected part again, not just
// on the part that touched. WinStep's count keeps those repeats from calling Win again.
void BreakRagdoll::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("ragdoll")) return;
  for (auto& part : parts)
    if (part) part->explode();
}

RF_COMPONENT(headCollisionBreak, Behaviour) {
  t.field("impactThresholdOnground", &headCollisionBreak::impactThresholdOnground);
  t.field("breakerImpact", &headCollisionBreak::breakerImpact);
  t.field("hasHitGround", &headCollisionBreak::hasHitGround);
  t.field("isColorChanged", &headCollisionBreak::isColorChanged);
  t.field("ragdollRef", &headCollisionBreak::ragdollRef);
  t.field("ragdollPuppet", &headCollisionBreak::ragdollPuppet);
  t.field("jointBreakBroadcaster", &headCollisionBreak::jointBreakBroadcaster);
  t.field("greyMaterial", &headCollisionBreak::greyMaterial);
  t.field("skinnedMeshRenderer", &headCollisionBreak::skinnedMeshRenderer);
  t.op("explode", &headCollisionBreak::explode);
}

RF_COMPONENT(BreakRagdoll, Behaviour) { t.field("ragdollPuppet", &BreakRagdoll::ragdollPuppet); }
