// cameraShake: the shake component here; CameraShake: the game manager's slot it registers in.
// A one-shot shake of the level camera. It registers itself with the game
// manager at creation; the win enables it; after one shake it restores the
// camera, disables itself and unregisters, so a level shakes at most once.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"

class cameraShake : public rf::Behaviour {
 public:
  float shakeDuration = 0.5f;    // seconds
  float shakeIntensity = 0.1f;   // metres
  rf::Vector3 originalPosition;  // local position to come back to
  float shakeTime = 0;           // seconds of shake left

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;
  // (Re)starts a shake of shakeDuration.
  void StartShake();

 private:
  rf::Vector3 InsideUnitSphere();
  uint32_t rng_ = 1;  // seeded on Awake: the same run shakes the same way
};
