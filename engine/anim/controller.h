// Animator controllers, content/anim/NAME.json:
//
//   {"kind": "controller",
//    "parameters": {"cookStart": "trigger", "open": "bool", "speed": "float", "step": "int"},
//    "defaultState": "idle",
//    "ikPass": false,                    // call OnAnimatorIK and solve the goals
//    "states": {"idle": {"clip": "toaster_idle"},          // content/anim/toaster_idle.json
//               "cook": {"clip": {"length": 1, ...}, "speed": 1},  // or an inline clip
//               "empty": {}},
//    "transitions": [
//      {"from": "idle", "to": "cook", "conditions": [{"param": "cookStart"}]},
//      {"from": "cook", "to": "idle", "exitTime": 1},
//      {"from": "any", "to": "cook", "conditions": [{"param": "step", "mode": "greater", "value":
//      2}]}]}
//
// Condition modes: "if" / "ifNot" (bool; triggers take "if" only, the default),
// "greater" / "less" (float, int), "equals" / "notEquals" (int). Transitions from
// "any" are tried first, then the current state's, each in file order; the first
// whose conditions all hold (and whose exit time, in clip lengths, has passed) is
// taken, and the triggers it tested are used up.
// A transition from "any" does not re-enter the state it leads to unless it says
// "canTransitionToSelf": true.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/clip.h"

namespace rf {

enum class ParamType { Float, Int, Bool, Trigger };

struct AnimatorParam {
  std::string name;
  ParamType type = ParamType::Trigger;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct TransitionCondition {
  int param = 0;  // index into parameters
  ConditionMode mode = ConditionMode::If;
  float value = 0;
};

struct AnimatorTransition {
  int from = -1;  // state index; -1: any state
  int to = 0;
  std::vector<TransitionCondition> conditions;
  std::optional<float> exitTime;  // in clip lengths
  bool canTransitionToSelf = false;
};

struct AnimatorStateDef {
  std::string name;
  const AnimationClip* clip = nullptr;  // null: an empty state
  float speed = 1;
};

class AnimatorController final : public Asset {
 public:
  std::string file;
  std::vector<AnimatorParam> parameters;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;
  bool ikPass = false;
  // Clips written inline in this file (clips from other files are shared assets).
  std::vector<std::unique_ptr<AnimationClip>> ownClips;

  int FindState(std::string_view name) const;
  int FindParam(std::string_view name) const;
};

// Resolves a clip name ("toaster_cook") to the clip file's asset.
using ClipLookup = std::function<Result<const AnimationClip*>(const std::string& name)>;

Result<std::unique_ptr<AnimatorController>> ParseController(const Json& j, const std::string& file,
                                                            const ClipLookup& clips);

}  // namespace rf
