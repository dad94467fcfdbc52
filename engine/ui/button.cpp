/*
 * Turns a click, or another component's authored event, into calls on components by operation
 * name. Loading checks each call against the registered type information, so a wrong component,
 * operation or argument count fails with the path of the faulty entry. Running the event looks the
 * component up again, because the target may have gone since. Calls run before listeners, and both
 * lists are copied first, so a callee may edit the event it was called from.
 */
#include "engine/ui/button.h"

#include "engine/core/callback_guard.h"
#include "engine/core/game_api.h"
#include "engine/reflect/register.h"

namespace rf {

RF_COMPONENT(Button, Behaviour) {
  t.field("interactable", &Button::interactable);
  t.field("onClick", &Button::onClick);
  t.field("normalColor", &Button::normalColor);
  t.field("highlightedColor", &Button::highlightedColor);
  t.field("pressedColor", &Button::pressedColor);
  t.field("disabledColor", &Button::disabledColor);
  // As an operation, Click can itself be the target of another event.
  t.op("Click", &Button::Click);
}

RF_COMPONENT(LogLine, Behaviour) {
  t.field("text", &LogLine::text);
  t.op("Write", &LogLine::Write);
}

void LogLine::Write() { Debug::Log(text); }

namespace {

// The component a call goes to: the named type, or the first that has the operation.
Component* CallTarget(GameObject& go, const ButtonCall& call) {
  // A named type is returned without a look at its operations; LoadCall checks those after the
  // lookup.
  if (!call.component.empty()) return go.GetComponent(call.component);
  for (auto& c : go.components())
    if (const TypeInfo* t = TypeOf(*c); t && t->FindOp(call.op)) return c.get();
  return nullptr;
}

Json DumpCall(const ButtonCall& c) {
  Json target = {{"ref", codec::DumpRef(c.target.get())}};
  // Component and arg are written only when set; LoadCall reads their absence as an empty name and
  // a null argument.
  if (!c.component.empty()) target["component"] = c.component;
  Json j = {{"target", target}, {"op", c.op}};
  if (!c.arg.is_null()) j["arg"] = c.arg;
  return j;
}

Status LoadCall(const Json& j, ButtonCall& out, RefResolver* refs) {
  if (!j.is_object()) return codec::Expected("{\"target\": {\"ref\": ...}, \"op\": name}", j);
  // Filled aside and moved out at the end, so a failed load leaves the caller's call as it was.
  ButtonCall call;
  for (auto& [key, value] : j.items()) {
    if (key == "target") {
      Status s = Codec<Ref<GameObject>>::Load(value, call.target, refs);
      if (!s) return Error{".target: " + s.error()};
      if (value.contains("component")) {
        if (!value["component"].is_string())
          return Error{".target.component: expected a type name"};
        call.component = value["component"].get<std::string>();
      }
    } else if (key == "op") {
      if (!value.is_string()) return Error{".op: expected an operation name"};
      call.op = value.get<std::string>();
    } else if (key == "arg") {
      call.arg = value;
    } else {
      return Error{"." + key + ": unknown key (target, op, arg)"};
    }
  }
  // These checks need target, op and arg together, so they wait until all keys are read, in
  // whatever order they came.
  if (!call.target) return Error{".target: missing"};
  if (call.op.empty()) return Error{".op: missing"};
  GameObject& go = *call.target;
  // The target's components must exist by now, so an event can load only after the objects it
  // points at are built.
  Component* c = CallTarget(go, call);
  if (!c && !call.component.empty())
    return Error{".target: object '" + go.name + "' has no component " + call.component};
  if (!c) return Error{".op: no component of '" + go.name + "' has an operation " + call.op};
  const OpInfo* op = TypeOf(*c)->FindOp(call.op);
  // Reached only with a named component: without a name, CallTarget has already matched the
  // operation.
  if (!op) return Error{".op: " + TypeOf(*c)->name + " has no operation " + call.op};
  // A null arg counts as none given: it fails for an operation with one argument and passes for
  // one without.
  if (op->arity == 1 && call.arg.is_null())
    return Error{".arg: " + call.op + " takes an argument (" + op->argType + ")"};
  if (op->arity == 0 && !call.arg.is_null())
    return Error{".arg: " + call.op + " takes no argument"};
  out = std::move(call);
  return {};
}

}  // namespace

Json Codec<ButtonClickedEvent>::Dump(const ButtonClickedEvent& e) {
  Json a = Json::array();
  for (auto& c : e.calls) a.push_back(DumpCall(c));
  return a;
}

Status Codec<ButtonClickedEvent>::Load(const Json& j, ButtonClickedEvent& out, RefResolver* refs) {
  // A single call object is taken as a list of one.
  Json list = j.is_object() ? Json::array({j}) : j;
  if (!list.is_array()) return codec::Expected("a list of calls", j);
  // One bad entry fails the whole load and keeps the event's old calls.
  std::vector<ButtonCall> calls(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    Status s = LoadCall(list[i], calls[i], refs);
    // The index goes before the inner path, so a second call that lacks its operation reports
    // "[1].op: missing".
    if (!s) return Error{"[" + std::to_string(i) + "]" + s.error()};
  }
  out.calls = std::move(calls);
  return {};
}

void Codec<ButtonClickedEvent>::Copy(ButtonClickedEvent& dst, const ButtonClickedEvent& src,
                                     const CloneMap& map) {
  // The plain copy brings component, op and arg; the loop then redoes the targets through the
  // clone map.
  dst.calls = src.calls;
  for (size_t i = 0; i < src.calls.size(); ++i)
    Codec<Ref<GameObject>>::Copy(dst.calls[i].target, src.calls[i].target, map);
}

void RunEvent(const ButtonClickedEvent& e, const Component& sender, const char* what,
              const char* listener) {
  auto calls = e.calls;  // a call may change the list
  for (const ButtonCall& call : calls) {
    GameObject* go = call.target.get();
    Component* c = go ? CallTarget(*go, call) : nullptr;
    if (!c) {
      Debug::LogError(PathOf(sender.gameObject()) + ": " + what + " target of " + call.op +
                      " is gone");
      // A missing target costs only this call; later calls and the listeners still run.
      continue;
    }
    engine().CallByName(*c, call.op, call.arg.is_null() ? nullptr : &call.arg, what);
  }
  // Copied only now, so listeners that the calls above added or removed already count in this run.
  auto listeners = e.listeners;
  for (auto& l : listeners) GuardedCall(&sender, listener, l);
}

void Button::Click() {
  // Checked here because Click can be reached by name, without a pointer. Canvas groups are not
  // consulted; the UI system does that before it passes on a pointer click.
  if (!interactable || !isActiveAndEnabled()) return;
  engine().TraceEvent("ui", {{"obj", PathOf(gameObject())}, {"event", "click"}});
  RunEvent(onClick, *this, "button", "onClick listener");
}

}  // namespace rf
