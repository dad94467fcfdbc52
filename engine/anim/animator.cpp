/*
 * Runs a state machine over animation clips. Game code sets parameters by name, and each Advance
 * picks a state, moves the playhead, applies the pose, fires the clip events crossed and last runs
 * the IK pass over that pose. Calls that use the run-time state go through Prepare first, so they
 * work before the first Advance and after a change of controller.
 */
#include "engine/anim/animator.h"

#include "engine/anim/two_bone_ik.h"
#include "engine/core/callback_guard.h"
#include "engine/core/game_api.h"

namespace rf {

namespace {

const char* TypeName(ParamType t) {
  switch (t) {
    case ParamType::Float:
      return "float";
    case ParamType::Int:
      return "int";
    case ParamType::Bool:
      return "bool";
    case ParamType::Trigger:
      return "trigger";
  }
  return "?";
}

// Parameters of all types are stored as floats, with bools and triggers as 0 or 1, so one test
// serves them all. Greater and Less are strict: 3 does not pass Greater 3.
bool Holds(const TransitionCondition& c, float v) {
  switch (c.mode) {
    case ConditionMode::If:
      return v != 0;
    case ConditionMode::IfNot:
      return v == 0;
    case ConditionMode::Greater:
      return v > c.value;
    case ConditionMode::Less:
      return v < c.value;
    case ConditionMode::Equals:
      return v == c.value;
    case ConditionMode::NotEquals:
      return v != c.value;
  }
  return false;
}

}  // namespace

// The key decides what counts as a repeat, not the text: after one "no controller" warning, other
// calls without a controller stay silent.
void Animator::WarnOnce(const std::string& key, const std::string& message) {
  if (warned_.insert(key).second) Debug::LogWarning(message);
}

// Builds the run-time state for the controller now assigned; false without one.
bool Animator::Prepare() {
  const AnimatorController* c = controller.get();
  // Compares addresses, so repeat calls are cheap. A different controller, or none, drops the old
  // parameter values, bindings and any pending Play.
  if (c == bound_) return c != nullptr;
  bound_ = c;
  values_.clear();
  bindings_.clear();
  current_ = -1;
  pendingPlay_.reset();
  if (!c) return false;
  values_.assign(c->parameters.size(), 0.0f);
  // One binding per state under the same index. A failed bind is logged and the state stays
  // usable.
  bindings_.resize(c->states.size());
  for (size_t i = 0; i < c->states.size(); ++i)
    if (const AnimationClip* clip = c->states[i].clip) {
      Status s = bindings_[i].Bind(*clip, transform());
      if (!s) Debug::LogError("Animator on '" + gameObject().name + "': " + s.error());
    }
  for (auto* chain : {&leftFootChain, &rightFootChain, &leftHandChain, &rightHandChain})
    if (!chain->empty() && chain->size() != 3)
      Debug::LogWarning("Animator on '" + gameObject().name +
                        "': an IK chain needs exactly three bones (upper, lower, end)");
  Enter(c->defaultState);
  return true;
}

// Entering the current state again restarts its clip, since the playhead is always made anew.
void Animator::Enter(int state) {
  current_ = state;
  playhead_ = ClipPlayhead(bound_->states[state].clip);
}

// Gives the parameter's index in values_, or -1 after a warning. Index 0 is valid, so callers test
// for >= 0. Bool calls also accept a trigger parameter, but trigger calls refuse a bool.
int Animator::Param(const std::string& name, ParamType want, const char* call) {
  if (!Prepare()) {
    WarnOnce("no controller", "Animator on '" + gameObject().name + "' has no controller; " + call +
                                  "(\"" + name + "\") does nothing");
    return -1;
  }
  int i = bound_->FindParam(name);
  if (i < 0) {
    WarnOnce("param " + name, "Animator on '" + gameObject().name + "': parameter '" + name +
                                  "' does not exist in " + bound_->file);
    return -1;
  }
  ParamType have = bound_->parameters[i].type;
  bool fits = have == want || (want == ParamType::Bool && have == ParamType::Trigger);
  if (!fits) {
    WarnOnce("type " + name, "Animator on '" + gameObject().name + "': " + call + "(\"" + name +
                                 "\") on a " + TypeName(have) + " parameter");
    return -1;
  }
  return i;
}

void Animator::SetTrigger(const std::string& name) {
  if (int i = Param(name, ParamType::Trigger, "SetTrigger"); i >= 0) values_[i] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = Param(name, ParamType::Trigger, "ResetTrigger"); i >= 0) values_[i] = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (int i = Param(name, ParamType::Bool, "SetBool"); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) {
  int i = Param(name, ParamType::Bool, "GetBool");
  return i >= 0 && values_[i] != 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (int i = Param(name, ParamType::Float, "SetFloat"); i >= 0) values_[i] = value;
}
float Animator::GetFloat(const std::string& name) {
  int i = Param(name, ParamType::Float, "GetFloat");
  return i >= 0 ? values_[i] : 0.0f;
}
// The value is kept as a float, which is exact for whole numbers up to 16777216.
void Animator::SetInteger(const std::string& name, int value) {
  if (int i = Param(name, ParamType::Int, "SetInteger"); i >= 0)
    values_[i] = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) {
  int i = Param(name, ParamType::Int, "GetInteger");
  return i >= 0 ? static_cast<int>(values_[i]) : 0;
}

void Animator::Play(const std::string& state) {
  if (!Prepare()) {
    WarnOnce("no controller", "Animator on '" + gameObject().name + "' has no controller; Play(\"" +
                                  state + "\") does nothing");
    return;
  }
  int i = bound_->FindState(state);
  if (i < 0) {
    WarnOnce("state " + state, "Animator on '" + gameObject().name + "': state '" + state +
                                   "' does not exist in " + bound_->file);
    return;
  }
  // Only a request: the state changes in the next Advance, currentStateName gives the old one
  // until then, and the last of several Play calls wins.
  pendingPlay_ = i;
}

std::string Animator::currentStateName() {
  if (!Prepare()) return "";
  return bound_->states[current_].name;
}

// Binds into temporaries, so a running animator is not disturbed, and gathers the errors of all
// states, one to a line, instead of stopping at the first.
Status Animator::CheckBindings() {
  if (!controller) return Error{"Animator on '" + gameObject().name + "' has no controller"};
  std::string errors;
  for (auto& state : controller->states) {
    if (!state.clip) continue;
    ClipBinding b;
    if (Status s = b.Bind(*state.clip, transform()); !s)
      errors += (errors.empty() ? "" : "\n") + s.error();
  }
  if (!errors.empty()) return Error{errors};
  return {};
}

// A transition with neither exit time nor conditions holds at once. With an exit time of 0.75, a
// normalized time of 0.5 fails whatever the conditions say.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  if (t.exitTime && playhead_.normalizedTime() < *t.exitTime) return false;
  for (auto& c : t.conditions)
    if (!Holds(c, values_[c.param])) return false;
  return true;
}

// Any-state transitions first, then the current state's, each in file order.
bool Animator::TryTransition() {
  for (bool fromAny : {true, false})
    for (const AnimatorTransition& t : bound_->transitions) {
      // A negative from marks an any-state transition; each of the two passes takes only its own
      // kind.
      if (fromAny != (t.from < 0)) continue;
      if (!fromAny && t.from != current_) continue;
      // Otherwise a condition that stays true would restart the state every frame.
      if (fromAny && t.to == current_ && !t.canTransitionToSelf) continue;
      if (!ConditionsHold(t)) continue;
      // Only the transition taken uses up its triggers; a trigger that led nowhere stays set for
      // later frames.
      for (auto& c : t.conditions)
        if (bound_->parameters[c.param].type == ParamType::Trigger) values_[c.param] = 0;
      Enter(t.to);
      return true;
    }
  return false;
}

void Animator::Advance(float dt) {
  if (!Prepare()) return;
  // A requested state skips the transition test this frame, so it is not left before it has been
  // advanced.
  if (pendingPlay_) {
    Enter(*pendingPlay_);
    pendingPlay_.reset();
  } else {
    TryTransition();
  }
  const AnimatorStateDef& state = bound_->states[current_];
  // With dt 0.02, speed 2 and state speed 0.5 the step is 0.02. At zero or below, a state change
  // made above stands, but pose, events and IK are skipped.
  float step = dt * speed * state.speed;
  if (step <= 0) return;
  std::vector<const ClipEvent*> crossed;
  playhead_.Advance(step, crossed);
  bindings_[current_].Apply(playhead_.time());
  // Events may destroy this animator, so the handle is taken beforehand and tested before any
  // member is touched again.
  auto life = lifeline();
  FireEvents(crossed);
  if (life->alive && isActiveAndEnabled() && bound_->ikPass) RunIKPass();
}

void Animator::FireEvents(const std::vector<const ClipEvent*>& crossed) {
  if (crossed.empty()) return;
  const AnimationClip& clip = *playhead_.clip();
  auto life = lifeline();
  for (const ClipEvent* e : crossed) {
    FireClipEvent(gameObject(), clip, *e);
    // An event may disable or destroy its animator; the rest wait for nothing then.
    if (!life->alive || !isActiveAndEnabled()) return;
  }
}

void Animator::RunIKPass() {
  // Goals last for one pass only, so a listener has to set its weights in every OnAnimatorIK call.
  for (IKGoal& g : goals_) g = IKGoal{};
  // Collected before any call, because a callback may add or remove components and upset the loop;
  // the refs let listeners destroyed meanwhile be skipped.
  std::vector<Ref<Behaviour>> listeners;
  for (auto& c : gameObject().components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) listeners.emplace_back(b);
  for (auto& r : listeners)
    if (Behaviour* b = r.get(); b && b->isActiveAndEnabled())
      GuardedCall(b, "OnAnimatorIK", [&] { b->OnAnimatorIK(0); });
  // The order here must match the indexes of goals_.
  const std::vector<Ref<Transform>>* chains[4] = {&leftFootChain, &rightFootChain, &leftHandChain,
                                                  &rightHandChain};
  for (int i = 0; i < 4; ++i) {
    const IKGoal& g = goals_[i];
    const auto& chain = *chains[i];
    // A chain is left alone when both weights are zero or it lacks exactly three bones.
    if ((g.positionWeight <= 0 && g.rotationWeight <= 0) || chain.size() != 3) continue;
    if (!chain[0] || !chain[1] || !chain[2]) continue;
    TwoBoneGoal goal{g.position, g.positionWeight, g.rotation, g.rotationWeight, nullptr};
    SolveTwoBoneIK(*chain[0], *chain[1], *chain[2], goal);
  }
}

}  // namespace rf
