// Picks the draggable collider nearest to the press point: ragdoll parts and
// the few kinds of level props a player may drag, which the pick releases
// from their frozen state.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class Collider;
class Rigidbody;
}  // namespace rf

class selectNearestJoint : public rf::Behaviour {
 public:
  float searchRadius = 50;  // metres around the press point
  rf::Ref<rf::Collider> closestCollider;
  rf::Ref<rf::Rigidbody> closestRigidbody;
  float closestDistance = 0;  // metres from the press point to the picked object's origin
  float choosenRagdoll = 0;   // ragdollNumber of the picked part's ragdoll; 0 for none
  rf::Vector3 startpo;
  bool buildozerLevel = false;
  std::vector<rf::Ref<rf::GameObject>> partsToEffectTankLevel;

  void nearest(rf::Vector3 startpos);
  void setNonKinematicRigids();

 private:
  enum class Kind { None, Part, Breaker, TankPart, Stone, StoneChild };
  static Kind KindOf(const rf::Collider& c);
  void ApplyPickSideEffect(Kind kind, rf::Collider& c);
  void StartBulldozer() const;
  static constexpr float kBulldozerThrottle = 0.1f;
  rf::Routine ReleaseTankParts();
};
