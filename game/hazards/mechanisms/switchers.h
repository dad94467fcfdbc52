// Switchers: turn set pieces, animations and bodies on or off at a moment the
// level chooses (a hit, the component becoming active, a scene event).
#pragma once

#include <vector>

#include "engine/core/engine.h"

// A spaceship that blows up when a striking prop hits it.
class destroySpaceship : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> ragdollKiller;
  rf::Ref<rf::GameObject> exhaust;
  rf::Ref<rf::GameObject> blastParticles;

  void OnCollisionEnter(const rf::Collision& c) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

// Stops an obstacle's animations when it becomes active.
class StopObstacle : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> objectAnim;
  rf::Ref<rf::GameObject> objectAnim2;
  rf::Ref<rf::GameObject> dotweenObjectAnim;

  void OnEnable() override;
  void TurnOff();
};

// Stops the road and the trolley, and sends the other trolley off.
class level17 : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> Roads;
  rf::Ref<rf::GameObject> TrollyGo;
  rf::Ref<rf::GameObject> Trolly;
  rf::Ref<rf::GameObject> particles;

  void OnEnable() override;
  void TurnOff();
};

// Lets the listed bodies fall, on a scene event.
class ControlLevel42 : public rf::Behaviour {
 public:
  std::vector<rf::Ref<rf::GameObject>> objects;

  void ActivateRigidbodies();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

// Sets a target's active state when this component turns on or off, after an
// optional wait in real time (the wait ignores the time scale and is never cancelled).
class TurnOnOffOnEnableDisable : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> object_;
  bool useOnDisable = false;
  bool onDisableState = false;
  bool useOnEnable = false;
  bool onEnableState = false;
  bool useDelay = false;
  int delayTime = 0;  // milliseconds

  void OnEnable() override;
  void OnDisable() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 private:
  void Apply(bool state);
};

// Switches its target off when it becomes active.
class OnEnableObject : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> Object;
  void OnEnable() override;
};

// Switches its target off on a scene event.
class deactivateGameobject : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> toDeActivate;
  void deactivateGameObject();
};
