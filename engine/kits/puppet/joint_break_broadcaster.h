// Sits on each body part of a puppet and says which muscle the part is; a
// break of the part's joint is passed on to the puppet as a sever.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace rf {

class RagdollPuppet;

class JointBreakBroadcaster : public Behaviour {
 public:
  JointBreakBroadcaster() { SkipFrameCallbacks(); }  // it only listens for joint breaks
  int muscleIndex() const { return muscleIndex_; }
  void setMuscleIndex(int i) { muscleIndex_ = i; }
  Ref<RagdollPuppet> puppet() const { return puppet_; }
  void setPuppet(Ref<RagdollPuppet> p) { puppet_ = p; }
  // The puppet names the part's muscle when it starts.
  void Attach(RagdollPuppet& puppet, int index);

  void OnJointBreak(float force) override;

 private:
  int muscleIndex_ = -1;
  Ref<RagdollPuppet> puppet_;
};

}  // namespace rf
