// A drag controller that never pulls the ragdoll: it drags only props named
// "spike", and the ragdoll keeps its pinning while anything is dragged.
#pragma once

#include "game/ragdoll/force_point_variant.h"

class forcePointNotForce : public forcePointVariant {
 public:
  bool IsPicked = false;  // a spike is being dragged

  void Update() override { FrameStep(); }
  void applyforceToDoll(rf::Vector3 nearestcolliderPos) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 protected:
  void OnPress() override;
  void WhileDragging(rf::Vector3 partPos, bool inReach) override;
  void OnRelease() override { IsPicked = false; }
};
