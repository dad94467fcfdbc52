// Buttons: a click (pointer down and up over the same button) calls the
// operations bound in the scene file by name, then any listeners added in code.
//   "onClick": [{"target": {"ref": "GameManager", "component": "GameManager"},
//                "op": "GoToNextLevel"}]
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/codecs.h"

namespace rf {

struct ButtonCall {
  Ref<GameObject> target;
  std::string component;  // a type name; empty: the first component that has the operation
  std::string op;
  Json arg;  // null: no argument
};

struct ButtonClickedEvent {
  std::vector<ButtonCall> calls;
  void AddListener(std::function<void()> f) { listeners.push_back(std::move(f)); }
  void RemoveAllListeners() { listeners.clear(); }
  std::vector<std::function<void()>> listeners;  // not saved, not copied
};

template <>
struct Codec<ButtonClickedEvent> {
  static constexpr const char* name = "ButtonClickedEvent";
  static Json Dump(const ButtonClickedEvent& e);
  static Status Load(const Json& j, ButtonClickedEvent& out, RefResolver* refs);
  static void Copy(ButtonClickedEvent& dst, const ButtonClickedEvent& src, const CloneMap& map);
};

// Runs an event's calls and then its listeners, as a click does (any component's
// event authored in a scene: a kit's pick and drop); `what` and `listener` name
// the calls and the listeners in errors.
void RunEvent(const ButtonClickedEvent& e, const Component& sender, const char* what,
              const char* listener);

class Button : public Behaviour {
 public:
  bool interactable = true;
  ButtonClickedEvent onClick;
  // Tints of the Image on the same object, multiplied into its colour.
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // What a click does: traces the click and runs the calls and listeners.
  void Click();
};

// Writes a line to the log; a button's simplest target.
class LogLine : public Behaviour {
 public:
  std::string text = "click";
  void Write();
};

}  // namespace rf
