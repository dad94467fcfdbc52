// The drag controller of levels that also hold a soft body: a press nearer to
// a soft-body particle than to any ragdoll part leaves the ragdoll to the
// soft body's own picker. It runs after every other frame update.
#pragma once

#include "game/ragdoll/force_point_variant.h"

class forcePointObi : public forcePointVariant {
 public:
  void LateUpdate() override { FrameStep(); }
  void applyforceToDoll(rf::Vector3 nearestcolliderPos) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 protected:
  float PressDepth() const override { return 10; }
  void AfterNearest() override;
  void WhileDragging(rf::Vector3 partPos, bool inReach) override;

 private:
  void ApplyHeldPinning();
};
