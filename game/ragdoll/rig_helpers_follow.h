// Followers that trail a target on one or two world axes. Each frame, an axis
// more than its threshold away from the target moves k of the way to it, with
// k = followSpeed x frame seconds clamped to 0..1 (1 snaps onto the target).
#pragma once

#include "engine/core/engine.h"

namespace follow_rule {
// The new coordinate on one axis.
float Step(float own, float target, float threshold, float k);
// followSpeed x seconds, clamped to 0..1.
float Rate(float followSpeed, float seconds);
}  // namespace follow_rule

class ragdollFollow : public rf::Behaviour {
 public:
  rf::Ref<rf::Transform> target;
  float followSpeed = 5;    // 1/s
  float xThreshold = 0.5f;  // metres

  void Update() override;
};

class ragdollFollowXy : public rf::Behaviour {
 public:
  rf::Ref<rf::Transform> target;
  float followSpeed = 5;
  float xThreshold = 0.5f;
  float yThreshold = 3;

  void Update() override;
};

class RagdollFollowY : public rf::Behaviour {
 public:
  rf::Ref<rf::Transform> target;
  float followSpeed = 2;
  float yThreshold = 0.01f;

  void Update() override;
};
