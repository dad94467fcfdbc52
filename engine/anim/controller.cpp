/*
 * Builds an AnimatorController from JSON and resolves the names in it: transitions end up with
 * state and parameter indices, states with clip pointers. ParseController works in a fixed order,
 * parameters, state names, state bodies, default state, transitions, because ParseCondition and
 * StateRef look up what the earlier steps added. The helpers get the half-built controller for
 * this, and ParseState also stores inline clips in it. The first error stops the parse and gains
 * its place in the file on the way up.
 */
#include "engine/anim/controller.h"

#include "engine/reflect/codecs.h"

namespace rf {

namespace {

Result<ParamType> ParseParamType(const Json& j) {
  if (!j.is_string()) return codec::Expected("a parameter type", j);
  std::string s = j.get<std::string>();
  if (s == "float") return ParamType::Float;
  if (s == "int") return ParamType::Int;
  if (s == "bool") return ParamType::Bool;
  if (s == "trigger") return ParamType::Trigger;
  return Error{"unknown parameter type '" + s + "' (float, int, bool, trigger)"};
}

Result<ConditionMode> ParseMode(const std::string& s) {
  if (s == "if") return ConditionMode::If;
  if (s == "ifNot") return ConditionMode::IfNot;
  if (s == "greater") return ConditionMode::Greater;
  if (s == "less") return ConditionMode::Less;
  if (s == "equals") return ConditionMode::Equals;
  if (s == "notEquals") return ConditionMode::NotEquals;
  return Error{"unknown mode '" + s + "' (if, ifNot, greater, less, equals, notEquals)"};
}

// Float gets no equality test, Int gets all four comparisons, and a trigger takes If alone, so a
// transition cannot ask for a trigger to be unset. The return after the switch covers a value
// outside the enum.
bool ModeFits(ConditionMode m, ParamType t) {
  switch (t) {
    case ParamType::Trigger:
      return m == ConditionMode::If;
    case ParamType::Bool:
      return m == ConditionMode::If || m == ConditionMode::IfNot;
    case ParamType::Float:
      return m == ConditionMode::Greater || m == ConditionMode::Less;
    case ParamType::Int:
      return m != ConditionMode::If && m != ConditionMode::IfNot;
  }
  return false;
}

// The controller must already hold its parameters. The condition stores an index into that list,
// so the list must not be reordered afterwards.
Result<TransitionCondition> ParseCondition(const Json& j, const AnimatorController& c) {
  if (!j.is_object() || !j.contains("param") || !j["param"].is_string())
    return Error{"expected {\"param\": NAME, ...}"};
  TransitionCondition cond;
  std::string name = j["param"].get<std::string>();
  cond.param = c.FindParam(name);
  if (cond.param < 0) return Error{"param: no parameter '" + name + "'"};
  ParamType type = c.parameters[cond.param].type;
  bool numeric = type == ParamType::Float || type == ParamType::Int;
  // The default depends on the type and is set before the loop, so a given mode replaces it. For a
  // float "speed", {"param": "speed", "value": 2} becomes Greater with 2; for a bool "open",
  // {"param": "open"} becomes If.
  cond.mode = numeric ? ConditionMode::Greater : ConditionMode::If;
  for (auto& [key, v] : j.items()) {
    if (key == "mode") {
      if (!v.is_string()) return Error{"mode: " + codec::Expected("a text", v).message};
      auto m = ParseMode(v.get<std::string>());
      if (!m) return Error{"mode: " + m.error()};
      cond.mode = *m;
    } else if (key == "value") {
      if (Status s = Codec<float>::Load(v, cond.value, nullptr); !s)
        return Error{"value: " + s.error()};
    } else if (key != "param") {
      return Error{"unknown condition field '" + key + "' (param, mode, value)"};
    }
  }
  // Has to wait for the end of the loop, when the mode is final.
  if (!ModeFits(cond.mode, type))
    return Error{"mode: does not fit the " +
                 std::string(type == ParamType::Trigger ? "trigger"
                             : type == ParamType::Bool  ? "bool"
                             : type == ParamType::Float ? "float"
                                                        : "int") +
                 " parameter '" + name + "'"};
  // Without this check a forgotten value would quietly compare against the default 0.
  if (numeric && !j.contains("value"))
    return Error{"value: a " + name + " condition needs a value"};
  return cond;
}

// Gives the state's index, or -1 for "any" where that is allowed, which is in from. Elsewhere the
// word goes to FindState, which cannot find it because ParseController reserves the name, so it
// fails like an unknown state.
Result<int> StateRef(const Json& j, const AnimatorController& c, bool allowAny) {
  if (!j.is_string()) return codec::Expected("a state name", j);
  std::string name = j.get<std::string>();
  if (allowAny && name == "any") return -1;
  int i = c.FindState(name);
  if (i < 0) return Error{"no state '" + name + "'"};
  return i;
}

// Needs all parameters and state names in the controller, since it turns both into indices.
Result<AnimatorTransition> ParseTransition(const Json& j, const AnimatorController& c) {
  if (!j.is_object()) return codec::Expected("a transition object", j);
  AnimatorTransition t;
  for (auto& [key, v] : j.items()) {
    if (key == "from" || key == "to") {
      auto s = StateRef(v, c, key == "from");
      if (!s) return Error{key + ": " + s.error()};
      (key == "from" ? t.from : t.to) = *s;
    } else if (key == "conditions") {
      if (!v.is_array()) return Error{"conditions: expected a list"};
      for (size_t i = 0; i < v.size(); ++i) {
        auto cond = ParseCondition(v[i], c);
        if (!cond) return Error{"conditions[" + std::to_string(i) + "]: " + cond.error()};
        t.conditions.push_back(*cond);
      }
    } else if (key == "exitTime") {
      float e = 0;
      if (Status s = Codec<float>::Load(v, e, nullptr); !s) return Error{"exitTime: " + s.error()};
      if (e < 0) return Error{"exitTime: below 0"};
      t.exitTime = e;
    } else if (key == "canTransitionToSelf") {
      if (Status s = Codec<bool>::Load(v, t.canTransitionToSelf, nullptr); !s)
        return Error{key + ": " + s.error()};
    } else {
      return Error{"unknown transition field '" + key +
                   "' (from, to, conditions, exitTime, canTransitionToSelf)"};
    }
  }
  // The defaults of from and to are themselves meaningful, -1 for any state and 0 for the first
  // one. Unless both fields are required, a forgotten one would pass as a real choice.
  if (!j.contains("from") || !j.contains("to")) return Error{"a transition needs from and to"};
  // Asks whether an exit time was given, not whether it is 0: "exitTime": 0 without conditions
  // passes. With neither, nothing would hold the transition back.
  if (t.conditions.empty() && !t.exitTime)
    return Error{"a transition needs conditions or an exit time"};
  return t;
}

// Fills the entry ParseController has already made for this name. state refers to an element of
// c.states, so nothing in here may add to that vector.
Status ParseState(const std::string& name, const Json& j, const std::string& file,
                  const ClipLookup& clips, AnimatorController& c, AnimatorStateDef& state) {
  if (!j.is_object()) return codec::Expected("a state object", j);
  state.name = name;
  for (auto& [key, v] : j.items()) {
    if (key == "speed") {
      if (Status s = Codec<float>::Load(v, state.speed, nullptr); !s)
        return Error{"speed: " + s.error()};
      // A speed of 0 is allowed; the negated test refuses NaN along with negative values.
      if (!(state.speed >= 0)) return Error{"speed: must be 0 or more"};
    } else if (key == "clip") {
      if (v.is_string()) {
        // A clip found by name is not owned by the controller, so it must stay alive as long as
        // the controller is in use.
        auto clip = clips(v.get<std::string>());
        if (!clip) return Error{"clip: " + clip.error()};
        state.clip = *clip;
      } else if (v.is_object()) {
        auto clip = ParseClip(v, file + ": states." + name + ".clip");
        if (!clip) return Error{"clip: " + clip.error()};
        // Taken before the move, after which the local pointer would be null. The address stays
        // good while ownClips grows, because the vector moves the unique_ptrs and not the clips.
        state.clip = clip->get();
        c.ownClips.push_back(std::move(*clip));
      } else if (!v.is_null()) {
        // An explicit null does not get here: it leaves the state empty, like a missing clip
        // field.
        return Error{"clip: expected a clip name or an inline clip, got " + codec::KindOf(v)};
      }
    } else {
      return Error{"unknown state field '" + key + "' (clip, speed)"};
    }
  }
  return {};
}

}  // namespace

// The first match wins; -1 means none, which StateRef turns into an error.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParam(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// The lookup is called during the parse for each state that names a clip, so those clips must be
// available by then.
Result<std::unique_ptr<AnimatorController>> ParseController(const Json& j, const std::string& file,
                                                            const ClipLookup& clips) {
  if (!j.is_object()) return codec::Expected("a controller object", j);
  auto c = std::make_unique<AnimatorController>();
  c->file = file;
  // Unknown names fail up front, so a misspelt optional field such as "ikpass" does not silently
  // leave the default in force.
  for (auto& [key, v] : j.items())
    if (key != "kind" && key != "parameters" && key != "defaultState" && key != "states" &&
        key != "transitions" && key != "ikPass")
      return Error{"unknown controller field '" + key +
                   "' (kind, parameters, defaultState, ikPass, states, transitions)"};
  if (j.contains("parameters")) {
    if (!j["parameters"].is_object()) return Error{"parameters: expected {NAME: TYPE, ...}"};
    for (auto& [name, type] : j["parameters"].items()) {
      auto t = ParseParamType(type);
      if (!t) return Error{"parameters." + name + ": " + t.error()};
      c->parameters.push_back({name, *t});
    }
  }
  if (!j.contains("states") || !j["states"].is_object() || j["states"].empty())
    return Error{"states: expected {NAME: {...}, ...} with at least one state"};
  // Names first, so that states and transitions can be checked against them.
  for (auto& [name, _] : j["states"].items()) {
    if (name == "any") return Error{"states.any: 'any' is reserved for transitions"};
    c->states.push_back({name, nullptr, 1});
  }
  size_t i = 0;
  // Walks the same object in the same order as the loop above, so i stays in step with the entries
  // pushed there. c->states no longer grows, which keeps the reference given to ParseState valid.
  for (auto& [name, state] : j["states"].items())
    if (Status s = ParseState(name, state, file, clips, *c, c->states[i++]); !s)
      return Error{"states." + name + ": " + s.error()};
  if (j.contains("defaultState")) {
    auto d = StateRef(j["defaultState"], *c, false);
    if (!d) return Error{"defaultState: " + d.error()};
    c->defaultState = *d;
  } else if (c->states.size() > 1) {
    // A lone state may go without the field, since defaultState is then already its index, 0.
    return Error{"defaultState: needed when there is more than one state"};
  }
  if (j.contains("ikPass"))
    if (Status s = Codec<bool>::Load(j["ikPass"], c->ikPass, nullptr); !s)
      return Error{"ikPass: " + s.error()};
  if (j.contains("transitions")) {
    if (!j["transitions"].is_array()) return Error{"transitions: expected a list"};
    for (size_t t = 0; t < j["transitions"].size(); ++t) {
      auto tr = ParseTransition(j["transitions"][t], *c);
      if (!tr) return Error{"transitions[" + std::to_string(t) + "]: " + tr.error()};
      c->transitions.push_back(std::move(*tr));
    }
  }
  return c;
}

}  // namespace rf
