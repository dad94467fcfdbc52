// A claw trap whose teeth are saws: disarmed while the trap stands open, armed
// when the first ragdoll part enters its trigger and the claw closes on it.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class Animator;
}

class BearTrap : public rf::Behaviour {
 public:
  BearTrap() { SkipFrameCallbacks(); }

  rf::Ref<rf::Animator> anim;  // the controller on this object, taken at start
  bool isTrigerred = false;    // set when the claw closes

  void Start() override;
  void OnTriggerEnter(rf::Collider& other) override;
  // Arms or disarms every saw on this object and its active descendants.
  void setActive(bool on);
  void activateClaw();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
