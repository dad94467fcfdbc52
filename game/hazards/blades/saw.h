// A blade that breaks and pushes every ragdoll part touching it while armed.
// No distance limit and no once-only flag: every armed contact cuts again.
#pragma once

#include "engine/core/engine.h"

class saw : public rf::Behaviour {
 public:
  saw() { SkipFrameCallbacks(); }

  float forceMagnitude = 100;  // the push is this times the part's mass
  bool isexploded = false;     // a per-scene switch: set, the saw does nothing
  bool isActive = true;        // armed; BearTrap disarms and arms its teeth

  void OnCollisionEnter(const rf::Collision& c) override;
  void sawing(const rf::Collision& c);
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
