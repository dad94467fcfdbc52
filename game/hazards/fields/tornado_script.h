// The simple tornado: every frame it lifts and spins every body in a sphere
// around it, scaled by the frame time. It does not pull bodies in.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class Rigidbody;
}

class TornadoScript : public rf::Behaviour {
 public:
  float tornadoRadius = 5;          // m
  float tornadoRotationForce = 10;  // N m s per second of frame time, about world up
  float tornadoUpwardForce = 5;     // N s per second of frame time, along world up

  void Update() override;
  void ApplyRotationalForce(rf::Ref<rf::Rigidbody> body);
  void ApplyUpwardForce(rf::Ref<rf::Rigidbody> body);
};
