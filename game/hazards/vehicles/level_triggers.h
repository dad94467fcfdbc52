// Trigger volumes of the vehicle levels: HelliTrigger turns the camera follow
// on when the ragdoll arrives; Trigger takes the rider off the scooter 1.5 s
// after its trip volume is entered. AirPlaneTrigger and
// triggerWayPointBasketBall only mark objects in their scenes.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class RiderLimbIK;
}

class HelliTrigger : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> mainCam;  // carries cameraFollow

  void OnTriggerEnter(rf::Collider& other) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

class Trigger : public rf::Behaviour {
 public:
  static constexpr float kDismountDelay = 1.5f;  // s after the trip
  rf::Ref<rf::GameObject> player;                // the rider
  rf::Ref<rf::GameObject> scooty;                // the scooter
  rf::Ref<rf::GameObject> PM;                    // switched on at the trip
  std::vector<rf::Ref<rf::RiderLimbIK>> ik;

  void OnTriggerEnter(rf::Collider& other) override;
  void SetParent();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

class AirPlaneTrigger : public rf::Behaviour {
 public:
  AirPlaneTrigger() { SkipFrameCallbacks(); }
};

class triggerWayPointBasketBall : public rf::Behaviour {
 public:
  triggerWayPointBasketBall() { SkipFrameCallbacks(); }
  rf::Ref<rf::Transform> nextTarget;
};
