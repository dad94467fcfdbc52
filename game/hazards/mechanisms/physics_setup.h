// Physics set-up before play: a jointed stack, a body that wakes on a ragdoll
// hit, collisions ignored against a hierarchy, and a holder of two collider sets.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class Collider;
class Rigidbody;
}  // namespace rf

// On the root of a stack: glues every touching pair of its bodies with fixed
// joints, the lower pieces far stronger than the upper ones.
class TheJointening : public rf::Behaviour {
 public:
  static constexpr float kTouchRadius = 1;  // m around each body searched for neighbours
  static constexpr float kTopHeight = 32;   // m; the strength formula fails above it
  float breakforce = 30;
  float overrideMass = 30;
  float heightMulti = 7;

  void Start() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
  // What a joint on a piece at world height y breaks at.
  float BreakForceAt(float y) const;
  float BreakTorqueAt(float y) const;

 private:
  void JoinNeighbours(rf::Rigidbody& body);
};

// A resting body that turns dynamic when the ragdoll hits it.
class Enable_Rigidbody : public rf::Behaviour {
 public:
  Enable_Rigidbody() { SkipFrameCallbacks(); }
  void OnCollisionEnter(const rf::Collision& c) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

// Its own collider ignores every active collider under PM.
class IgnorCollisions : public rf::Behaviour {
 public:
  IgnorCollisions() { SkipFrameCallbacks(); }
  rf::Ref<rf::GameObject> PM;
  std::vector<rf::Ref<rf::Collider>> colliders;

  void Start() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

// Holds the object with colliders and its twin without; no behaviour of its own.
class keepColliders : public rf::Behaviour {
 public:
  keepColliders() { SkipFrameCallbacks(); }
  rf::Ref<rf::Transform> CollidersObject;
  rf::Ref<rf::Transform> WithoutCollidersObject;
};
