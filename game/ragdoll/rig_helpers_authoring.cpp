/*
 * Two rig-building tools, registered as operations, and the bone list one of them reads. CopyPose
 * walks two hierarchies in step and copies local transforms from the reference to the other.
 * PopulateMuscles takes the bones in RagdollComponents and assigns them to the puppet's muscles by
 * index. Both tools log an error and change nothing when a reference is unset.
 */
#include "game/ragdoll/rig_helpers_authoring.h"

#include "engine/core/game_api.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/reflect/register.h"

using namespace rf;

namespace {
// Children are paired by index, not by name, so sibling order must match in both hierarchies. The
// two roots passed in keep their own position and rotation, and scale is not copied at all.
void CopyLevel(const Transform& from, Transform& to) {
  // The return ends only this branch: levels already copied stay copied, and the caller goes on
  // with the next sibling.
  if (from.childCount() != to.childCount()) {
    Debug::LogError("Child count is not the same");
    return;
  }
  for (int i = 0; i < from.childCount(); ++i) {
    Transform& src = *from.GetChild(i);
    Transform& dst = *to.GetChild(i);
    dst.setLocalPosition(src.localPosition());
    dst.setLocalRotation(src.localRotation());
    CopyLevel(src, dst);
  }
}
}  // namespace

void CopyPoseOdin::CopyPose() {
  if (!referenceTransform_Mixamo || !toBeAppliedTransform_Mixamo) {
    Debug::LogError(
        "CopyPoseOdin on '" + PathOf(gameObject()) +
        "': referenceTransform_Mixamo and toBeAppliedTransform_Mixamo must both be set");
    return;
  }
  CopyLevel(*referenceTransform_Mixamo, *toBeAppliedTransform_Mixamo);
}

void PopulateMusclesManager::PopulateMuscles() {
  if (!ragdollPuppet || !ragdoll) {
    Debug::LogError("PopulateMusclesManager on '" + PathOf(gameObject()) +
                    "': ragdollPuppet and ragdoll must both be set");
    return;
  }
  std::vector<Muscle>& muscles = ragdollPuppet->muscles();
  const auto& bones = ragdoll->rdTransforms;
  // Only a shortage is reported: 10 bones for 12 muscles fill muscles 0 to 9 and leave 10 and 11
  // as they were. Surplus bones are ignored without a message.
  if (bones.size() < muscles.size())
    Debug::LogError("PopulateMusclesManager on '" + PathOf(gameObject()) +
                    "': " + std::to_string(bones.size()) + " rdTransforms for " +
                    std::to_string(muscles.size()) + " muscles; the rest keep their targets");
  // A tool for rigs being built: the puppet reads its targets when it starts.
  for (size_t i = 0; i < muscles.size() && i < bones.size(); ++i) muscles[i].target = bones[i];
}

RF_COMPONENT(CopyPoseOdin, Behaviour) {
  t.field("referenceTransform_Mixamo", &CopyPoseOdin::referenceTransform_Mixamo);
  t.field("toBeAppliedTransform_Mixamo", &CopyPoseOdin::toBeAppliedTransform_Mixamo);
  t.op("CopyPose", &CopyPoseOdin::CopyPose);
}

RF_COMPONENT(RagdollComponents, Behaviour) {
  t.field("rdTransforms", &RagdollComponents::rdTransforms);
}

RF_COMPONENT(PopulateMusclesManager, Behaviour) {
  t.field("ragdollPuppet", &PopulateMusclesManager::ragdollPuppet);
  t.field("ragdoll", &PopulateMusclesManager::ragdoll);
  t.op("PopulateMuscles", &PopulateMusclesManager::PopulateMuscles);
}
