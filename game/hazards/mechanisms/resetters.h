// Periodic resetters: put a body back to a fixed world pose every few seconds.
// The poses are those of the one level each was made for.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class Rigidbody;
}

class ResetGameObject : public rf::Behaviour {
 public:
  static constexpr float kPeriod = 6;  // seconds between resets
  rf::Vector3 initialPosition;
  rf::Quaternion initialRotation;
  rf::Ref<rf::Rigidbody> rb;

  void Start() override;
  rf::Routine ResetPeriodically();
  void ResetToInitialPosition();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

// The same, on a body that also drives along its own axes.
class resetGameObject2 : public rf::Behaviour {
 public:
  static constexpr float kPeriod = 10;
  rf::Vector3 initialPosition;
  rf::Quaternion initialRotation;
  rf::Ref<rf::Rigidbody> rb;
  rf::Vector3 moveDirection{0, 0, 1};
  float moveSpeed = 5;

  void Start() override;
  void Update() override;
  rf::Routine ResetPeriodically();
  void ResetToInitialPosition();
  void MoveObject();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
