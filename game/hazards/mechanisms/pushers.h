// Pushers: a body driven by a steady force, and a barrel stack that bursts
// apart when the ragdoll hits it.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class ConstantForce;
class Rigidbody;
}  // namespace rf

// Keeps its constant-force component at forceMagnitude along forceDirection.
class applyconstantforce : public rf::Behaviour {
 public:
  float forceMagnitude = 1000;  // N
  rf::Vector3 forceDirection{0, 0, 1};
  rf::Ref<rf::ConstantForce> constantForces;

  void Start() override;
  void Update() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 private:
  void Push();
};

// On a ragdoll hit, blows every barrel apart with an explosion at its own centre.
class ApplyForce : public rf::Behaviour {
 public:
  static constexpr float kRadius = 5;  // m
  rf::Ref<rf::GameObject> barrels;
  std::vector<rf::Ref<rf::Rigidbody>> barrelsRB;
  float applyForce = 0;  // N

  void Start() override;
  void OnCollisionEnter(const rf::Collision& c) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
