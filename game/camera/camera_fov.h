// Fits the camera's vertical field of view to the screen height, once, when
// it is created; registers the camera with the game manager.
#pragma once

#include "engine/core/engine.h"

class ChangeCamFOV : public rf::Behaviour {
 public:
  float minHeight = 0;       // screen pixels
  float maxHeight = 0;       // screen pixels
  float minFieldOfView = 0;  // degrees, at minHeight and below
  float maxFieldOfView = 0;  // degrees, at maxHeight and above
  float screenSize = 0;      // result: the screen height it saw
  float fieldOfView = 0;     // result: degrees given to the camera

  void Awake() override;
};
