// The rising jelly: once, when the level starts, it rises along its curve by
// up to moveOffset over `duration` seconds, then snaps back to its place.
#pragma once

#include "engine/anim/curve.h"
#include "engine/core/engine.h"

class jellyWobble : public rf::Behaviour {
 public:
  jellyWobble() { SkipFrameCallbacks(); }

  rf::Vector3 moveOffset{0, 0.5f, 0};  // m, the top of the rise, world axes
  float duration = 2;                  // s
  rf::AnimationCurve movementCurve;    // rise profile over 0..1
  rf::Vector3 initialPosition;         // world, taken before the first frame

  void Start() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 private:
  rf::Routine Rise();
};
