// Animator: plays a controller's states on this object and the objects under it.
// Triggers, bools, floats and ints choose the transitions (see controller.h);
// clip events call operations by name on this object's components. A disabled
// animator (or one on an inactive object) holds its pose and fires nothing;
// enabled again, it goes on where it was.
//
// IK: with "ikPass" in the controller, after the pose is written every frame the
// animator clears its four goals, calls OnAnimatorIK(0) of the enabled behaviours
// on its object, and solves each goal given a weight there with the two-bone
// solver on the chain fields (upper, lower, end) of that limb.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/anim_assets.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/clip_binding.h"
#include "engine/anim/playhead.h"

namespace rf {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

class Animator final : public AnimationDriver {
 public:
  Ref<AnimatorController> controller;
  float speed = 1;  // multiplies every state's speed
  // Limb chains for IK, each empty or [upper, lower, end].
  std::vector<Ref<Transform>> leftFootChain, rightFootChain, leftHandChain, rightHandChain;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name);
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name);
  // Starts a state from its beginning at the next advance.
  void Play(const std::string& state);

  std::string currentStateName();
  bool IsInState(const std::string& state) { return currentStateName() == state; }
  float normalizedTime() const { return playhead_.normalizedTime(); }

  // Goals for the IK pass; only what OnAnimatorIK sets in this frame's pass counts.
  void SetIKPosition(AvatarIKGoal g, Vector3 worldPosition) { Goal(g).position = worldPosition; }
  void SetIKRotation(AvatarIKGoal g, Quaternion worldRotation) { Goal(g).rotation = worldRotation; }
  void SetIKPositionWeight(AvatarIKGoal g, float w) { Goal(g).positionWeight = w; }
  void SetIKRotationWeight(AvatarIKGoal g, float w) { Goal(g).rotationWeight = w; }
  Vector3 GetIKPosition(AvatarIKGoal g) { return Goal(g).position; }
  Quaternion GetIKRotation(AvatarIKGoal g) { return Goal(g).rotation; }

  // Every clip path of the controller that finds no object, for the level checker.
  Status CheckBindings();

  void Advance(float dt) override;

 private:
  struct IKGoal {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0, rotationWeight = 0;
  };
  bool Prepare();
  void Enter(int state);
  bool TryTransition();
  bool ConditionsHold(const AnimatorTransition& t) const;
  void FireEvents(const std::vector<const ClipEvent*>& crossed);
  void RunIKPass();
  int Param(const std::string& name, ParamType want, const char* call);
  void WarnOnce(const std::string& key, const std::string& message);
  IKGoal& Goal(AvatarIKGoal g) { return goals_[static_cast<int>(g) & 3]; }

  const AnimatorController* bound_ = nullptr;
  std::vector<float> values_;  // per parameter; bools and triggers as 0 or 1
  std::vector<ClipBinding> bindings_;
  int current_ = -1;
  std::optional<int> pendingPlay_;
  ClipPlayhead playhead_;
  IKGoal goals_[4];
  std::set<std::string> warned_;
};

}  // namespace rf
