// A wheeled vehicle (a car, a bulldozer): CarControl drives its WheelControl
// wheels from the class-level throttle vInput, which the picker sets when the
// player grabs a bulldozer's stone, and steers them by the horizontal axis.
// Drive torque falls off, and the steering narrows, toward maxSpeed.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class Rigidbody;
class WheelCollider;
}  // namespace rf

class WheelControl : public rf::Behaviour {
 public:
  rf::Ref<rf::Transform> wheelModel;         // the visible wheel
  rf::Ref<rf::WheelCollider> WheelCollider;  // the physics wheel on this object
  bool steerable = false;
  bool motorized = false;
  rf::Vector3 position;  // the last world pose read from the physics wheel
  rf::Quaternion rotation;

  void Start() override;
  void Update() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

class CarControl : public rf::Behaviour {
 public:
  float motorTorque = 2000;            // N m at standstill
  float brakeTorque = 2000;            // N m at full reverse input
  float maxSpeed = 20;                 // m/s where drive torque has fallen to 0
  float steeringRange = 30;            // degrees at standstill
  float steeringRangeAtMaxSpeed = 10;  // degrees at maxSpeed
  float centreOfGravityOffset = -1;    // m along up, added to the centre of mass
  // The throttle, -1..1; set by the picker on bulldozer levels and never reset.
  static float vInput;
  std::vector<rf::Ref<WheelControl>> wheels;
  rf::Ref<rf::Rigidbody> rigidBody;

  void Start() override;
  void Update() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

  // What every wheel is told for one frame.
  struct Drive {
    bool accelerating = true;  // throttle and motion the same way: drive, else brake
    float steerAngle = 0;      // degrees, on steerable wheels
    float motorTorque = 0;     // N m, on motorized wheels
    float brakeTorque = 0;     // N m, on every wheel
  };
  Drive DriveFor(float forwardSpeed, float throttle, float horizontal) const;
};
