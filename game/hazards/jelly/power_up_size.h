// A power-up volume that grows (or shrinks) the whole ragdoll over a couple of
// seconds when something enters it; a shrinking one then sets off the remote
// blast of the bomb on its object.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class PuppetScale;
}
class bomb;

class powerUpSize : public rf::Behaviour {
 public:
  powerUpSize() { SkipFrameCallbacks(); }

  std::vector<rf::Ref<rf::GameObject>> turnOffObject;
  std::vector<rf::Ref<rf::GameObject>> turnOnObject;
  rf::Ref<rf::PuppetScale> ragdollScaling;  // the ragdoll's master scale
  float scalingAmount = 10;                 // final scale; below 1 shrinks
  float durationOfIncease = 2;              // s
  rf::Ref<::bomb> bomb;                     // on this object, if any
  bool isentered = false;

  void Start() override;
  void OnTriggerEnter(rf::Collider& other) override;
  rf::Routine IncreaseScale();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 private:
  void SetScale(float scale);
  bool warned_ = false;
};
