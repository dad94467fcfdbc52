// applyconstantforce: keeps its object's constant force at forceMagnitude along
// forceDirection. ApplyForce: a barrel stack that bursts (an explosion force on
// every barrel) whenever a ragdoll part hits it.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class ConstantForce;
class Rigidbody;
}  // namespace rf

class applyconstantforce : public rf::Behaviour {
 public:
  float forceMagnitude = 1000;          // N
  rf::Vector3 forceDirection{0, 0, 1};  // world; its length does not matter
  rf::Ref<rf::ConstantForce> constantForces;

  void Start() override;
  void Update() override { Apply(); }
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 private:
  void Apply();
};

class ApplyForce : public rf::Behaviour {
 public:
  static constexpr float kRadius = 5;  // m
  rf::Ref<rf::GameObject> barrels;
  std::vector<rf::Ref<rf::Rigidbody>> barrelsRB;
  float applyForce = 0;  // N, authored per scene

  void Start() override;
  void OnCollisionEnter(const rf::Collision& c) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
