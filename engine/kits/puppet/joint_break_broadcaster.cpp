/*
 * Hands a part's joint break to its puppet: Attach stores the puppet and the part's index, and
 * OnJointBreak later passes that index on, whatever the force was.
 */
#include "engine/kits/puppet/joint_break_broadcaster.h"

#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/physics/checked_property.h"

namespace rf {

void JointBreakBroadcaster::Attach(RagdollPuppet& puppet, int index) {
  puppet_ = Ref<RagdollPuppet>(&puppet);
  muscleIndex_ = index;
}

void JointBreakBroadcaster::OnJointBreak(float) {
  // With no puppet attached the break is ignored.
  if (RagdollPuppet* p = puppet_.get()) p->OnMuscleJointBroken(muscleIndex_);
}

RF_COMPONENT(JointBreakBroadcaster, Behaviour) {
  t.property("muscleIndex", &JointBreakBroadcaster::muscleIndex,
             &JointBreakBroadcaster::setMuscleIndex);
  CheckedProperty(t, "puppet", &JointBreakBroadcaster::puppet, &JointBreakBroadcaster::setPuppet);
}

}  // namespace rf
