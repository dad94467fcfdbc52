// The level camera's follower, and the trigger that stops it when the
// ragdoll's hips reach it.
#pragma once

#include "engine/core/engine.h"

class cameraFollow : public rf::Behaviour {
 public:
  rf::Ref<rf::Transform> target;
  rf::Ref<rf::Transform> target2;  // takes over from target under the character test
  float followSpeed = 5;           // 1/s
  float clampHeight = 0;           // metres; 0: no clamp
  float clampXPos = 0;             // metres; both 0: no x clamp
  float clampXneg = 0;
  float plusY = 0;  // metres above the target
  float plusX = 0;  // metres to the right of the target

  void Start() override;
  void FixedUpdate() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

class SetCamPosition : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> originalCamPos;  // carries the camera's cameraFollow

  void OnTriggerEnter(rf::Collider& other) override;
};
