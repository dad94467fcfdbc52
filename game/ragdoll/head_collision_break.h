// BreakRagdoll: the trigger volume here that breaks a whole ragdoll; breakRagdoll: the win's sound.
// On every breakable body part: breaks the ragdoll when this part hits the
// ground or a breaking prop hard enough, touches a bulldozer or a tank, or is
// destroyed by a hazard through explode(). The first break wins the level.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class Material;
class RagdollPuppet;
class JointBreakBroadcaster;
class SkinnedMeshRenderer;
}  // namespace rf
class RagdollRef;

class headCollisionBreak : public rf::Behaviour {
 public:
  float impactThresholdOnground = 200;  // N s a ground hit must exceed
  float breakerImpact = 130;            // N s a breaking-prop hit must exceed
  bool hasHitGround = false;
  bool isColorChanged = false;
  rf::Ref<RagdollRef> ragdollRef;
  rf::Ref<rf::RagdollPuppet> ragdollPuppet;
  rf::Ref<rf::JointBreakBroadcaster> jointBreakBroadcaster;
  std::vector<rf::Ref<rf::Material>> greyMaterial;
  rf::Ref<rf::SkinnedMeshRenderer> skinnedMeshRenderer;

  void Start() override;
  void OnCollisionEnter(const rf::Collision& c) override;
  void OnTriggerEnter(rf::Collider& other) override;
  void explode();

 private:
  enum class Path { Ground, Breaker, Vehicle, Explode };
  void Break(Path path);
  void WinStep();
  void Sever(Path path);
};

// A trigger volume that destroys every breakable part of one ragdoll when any
// ragdoll part enters it.
class BreakRagdoll : public rf::Behaviour {
 public:
  rf::Ref<rf::RagdollPuppet> ragdollPuppet;
  std::vector<rf::Ref<headCollisionBreak>> parts;

  void Start() override;
  void OnTriggerEnter(rf::Collider& other) override;
};
