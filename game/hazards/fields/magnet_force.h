// A magnet that pulls every ragdoll part in a sphere toward itself, harder the
// nearer the part is; nothing within a millimetre of its centre.
#pragma once

#include "engine/core/engine.h"

class magnetForce : public rf::Behaviour {
 public:
  float magnetF = 10;      // pull at 1 m, per second of frame time, in thousands of N
  float magnetRadius = 5;  // m

  void Update() override { ApplyMagnetForce(); }
  void ApplyMagnetForce();
};
