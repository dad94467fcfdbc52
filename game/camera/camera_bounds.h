// An invisible wall that moves, before its first frame, to the edge of the
// area the main camera sees at the ragdoll's depth: "rightWall" and
// "leftWall" to +-half the visible width (about world x = 0), "topWall" to
// the top edge (which follows the camera's height).
#pragma once

#include "engine/core/engine.h"

namespace rf {
class Camera;
}

class boundaryWall : public rf::Behaviour {
 public:
  rf::Ref<rf::Camera> mainCamera;   // found by the tag "MainCamera"
  rf::Ref<rf::GameObject> ragdoll;  // found by the tag "ragdoll"
  float distanceToMeasure = 10;     // metres from the camera to the ragdoll along z

  void Start() override;
};
