// Two small movers: swipeScreen carries its object along waypoints and then
// hands it to physics; InputMovement moves by the keyboard or joystick axes.
#pragma once

#include <vector>

#include "engine/core/engine.h"

class swipeScreen : public rf::Behaviour {
 public:
  std::vector<rf::Ref<rf::Transform>> waypoints;
  float speed = 5;                 // metres per second
  float waypointThreshold = 0.1f;  // metres: closer than this counts as reached
  int currentWaypointIndex = 0;

  void OnEnable() override;
  void Update() override;

 private:
  void HandToPhysics();
};

class InputMovement : public rf::Behaviour {
 public:
  float speed = 10;  // metres per second at full axis

  void Update() override;
};
