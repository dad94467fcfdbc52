// A particle effect object that, a delay after it becomes active, either
// restarts itself (OnlyDeactivate: off and on again, every delay seconds) or
// removes itself from the scene.
#pragma once

#include "engine/core/engine.h"

class EnableDisableThunderParticles : public rf::Behaviour {
 public:
  EnableDisableThunderParticles() { SkipFrameCallbacks(); }

  bool OnlyDeactivate = false;
  float delay = 0;  // game seconds after becoming active

  void OnEnable() override;
  rf::Routine CheckIfAlive();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
