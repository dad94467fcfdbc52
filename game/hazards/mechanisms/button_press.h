// A press button: sinks when the ragdoll hits it and switches on the scene's
// buttonEvents objects at once, without waiting for the travel.
#pragma once

#include <vector>

#include "engine/core/engine.h"

class buttonPress : public rf::Behaviour {
 public:
  bool isButtonAlreadyPressed = false;
  float moveSpeed = 2;  // the travel takes 1 / moveSpeed seconds
  rf::Vector3 desiredPosition;
  float desiredYvalue = 0.2f;  // m the button sinks along world y
  float desiredXvalue = 0;
  float desiredZvalue = 0;

  void OnCollisionEnter(const rf::Collision& c) override;
  void moveButton();
  void callEvents();
  rf::Routine LerpToTargetPosition();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

// The objects a press switches on; they wait inactive in the scene.
class buttonEvents : public rf::Behaviour {
 public:
  buttonEvents() { SkipFrameCallbacks(); }
  std::vector<rf::Ref<rf::GameObject>> events;

  void startevents();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
