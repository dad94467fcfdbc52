// A level designer's hint for the autoplay bot, which otherwise swings the
// ragdoll up and slams it down: drag it to `target` and hold it there (into a
// saw, a toaster's slot, a fan's stream), after tapping `tap` if one is set (a
// button, a detonator). The game itself ignores it.
#pragma once

#include "engine/core/engine.h"

class BotHint : public rf::Behaviour {
 public:
  BotHint() { SkipFrameCallbacks(); }

  rf::Ref<rf::Transform> target;  // where to pull the grabbed part; none: the usual throw
  rf::Ref<rf::Transform> tap;     // tapped before each attempt; none: no tap
  float holdSeconds = 1.5f;       // s held at the target before letting go
  // Every other attempt is the usual throw instead, for hazards that need a hard hit too.
  bool alternate = false;

  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
