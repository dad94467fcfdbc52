// A trap whose two animation controllers, disabled in the scene, start when
// the ragdoll first touches it.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class Animator;
}

class Trap : public rf::Behaviour {
 public:
  Trap() { SkipFrameCallbacks(); }

  rf::Ref<rf::Animator> trap;
  rf::Ref<rf::Animator> trap1;
  bool IsTouch = false;  // set when the trap springs

  void OnCollisionEnter(const rf::Collision& c) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
