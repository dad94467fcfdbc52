// Spinners and scrollers that keep a set piece moving while it is active.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class Renderer;
}

// Turns about its own up axis, degrees per second.
class rotateFidget : public rf::Behaviour {
 public:
  float rotationSpeed = 30;
  void Update() override;
};

// Adds to the world yaw while keeping the world pitch and roll.
class rotateWings : public rf::Behaviour {
 public:
  float rotationSpeed = 500;
  void Update() override;
};

// Turns in its own axes every physics step by rotDir x rotateSpeed degrees per second.
class RotateObj : public rf::Behaviour {
 public:
  float rotateSpeed = 0;
  rf::Vector3 rotDir;
  void FixedUpdate() override;
};

// Lets the first two RotateObj of its object take turns, a second each.
class spaceshipRotator : public rf::Behaviour {
 public:
  rf::Ref<RotateObj> firstRotate;
  rf::Ref<RotateObj> secondRotate;

  void Start() override;
  rf::Routine firstRotateSC();
  rf::Routine secondRotateSC();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

// Scrolls the main texture of its own material copy with game time.
class TextureOffsetController : public rf::Behaviour {
 public:
  float scrollSpeed = 0.5f;  // texture units per second
  rf::Ref<rf::Renderer> rend;
  bool IsXRotation = false;

  void Start() override;
  void Update() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
