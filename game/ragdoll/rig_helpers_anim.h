// Rig helpers that run by themselves in a level: the animation switch while
// dragging, the ramp-in of the puppet's mapping at level start, and the
// opening kick of a ragdoll.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class Animator;
class RagdollPuppet;
class Rigidbody;
}  // namespace rf
class forcePoint;

// The animation plays only while nothing is being dragged.
class ragdollAnimManager : public rf::Behaviour {
 public:
  rf::Ref<rf::Animator> anim;        // on this object
  rf::Ref<::forcePoint> forcePoint;  // anywhere in the scene; may be absent

  void Start() override;
  void Update() override;
};

// Mapping weight 0.2 at start, then 1.5 s later a 1 s ramp up toward 1.
class readjustRagdoll : public rf::Behaviour {
 public:
  rf::Ref<rf::RagdollPuppet> ragdollPuppet;

  void Start() override;

 private:
  rf::Routine Ramp();
};

// Kicks the main body forward once and makes the whole ragdoll dynamic
// whenever it becomes active.
class RagdollController : public rf::Behaviour {
 public:
  rf::Ref<rf::Rigidbody> mainRb;
  std::vector<rf::Ref<rf::Rigidbody>> rbs;  // this object's and its children's, at creation

  void Awake() override;
  void OnEnable() override;
};
