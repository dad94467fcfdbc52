// Makes a laser beam look alive: scrolls the main and noise textures of the
// line's own material along the beam, in tiles per second of game time.
#pragma once

#include "engine/core/engine.h"

namespace rf {

class LaserBeamScroll final : public Behaviour {
 public:
  float mainSpeed = -1.5f;   // tiles per second along the beam (negative: away from the emitter)
  float noiseSpeed = -4.0f;  // tiles per second

  void Update() override;
};

}  // namespace rf
