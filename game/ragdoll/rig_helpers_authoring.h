// Tools run by hand while a rig is built: copying a pose between two
// hierarchies of the same shape, and filling the puppet's muscle targets.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "game/flow/component_singleton.h"

namespace rf {
class RagdollPuppet;
}

class CopyPoseOdin : public rf::Behaviour {
 public:
  rf::Ref<rf::Transform> referenceTransform_Mixamo;
  rf::Ref<rf::Transform> toBeAppliedTransform_Mixamo;

  // Copies local positions and rotations child by child, level by level; a
  // level whose child counts differ is logged and left, with all below it.
  void CopyPose();
};

// The rig's bones, one per puppet muscle, in muscle order.
class RagdollComponents : public ComponentSingleton<RagdollComponents> {
 public:
  std::vector<rf::Ref<rf::Transform>> rdTransforms;
};

class PopulateMusclesManager : public rf::Behaviour {
 public:
  rf::Ref<rf::RagdollPuppet> ragdollPuppet;
  rf::Ref<RagdollComponents> ragdoll;

  // Muscle i's target becomes ragdoll.rdTransforms[i].
  void PopulateMuscles();
};
