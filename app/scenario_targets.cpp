/*
 * Turns the names in a scenario step into live objects, components and screen points, or into an
 * error that says what was not found. Component and point lookups start from an object, which
 * FindTargetObject finds by path, name or type.
 */
#include "app/scenario_targets.h"

#include "engine/core/registry.h"

namespace rf::app {

Result<GameObject*> FindTargetObject(Engine& engine, const std::string& obj) {
  // The engine gets the text whole, prefix included. The rest only chooses the message, so an
  // unregistered type reads differently from a registered one that no active object carries.
  if (GameObject* go = engine.FindPath(obj)) return go;
  if (obj.starts_with("type:")) {
    std::string type = obj.substr(5);
    if (!Registry::Get().Find(type)) return Error{"no component type '" + type + "'"};
    return Error{"no active object with a " + type + " component"};
  }
  if (obj.starts_with("name:"))
    return Error{"no object named '" + obj.substr(5) + "' in the loaded scenes"};
  return Error{"no object '" + obj + "' in the loaded scenes"};
}

Result<Component*> FindTargetComponent(GameObject& go, const std::string& type) {
  if (Component* c = go.GetComponent(type)) return c;
  // Reached when the object's own list has no match. An unknown type name gets its own message,
  // which tells a misspelling from a missing component.
  const TypeInfo* want = Registry::Get().Find(type);
  if (!want) return Error{"no component type '" + type + "'"};
  // The transform is not among the object's component list.
  if (const TypeInfo* t = Registry::Get().Find(typeid(Transform)); t && t->IsA(*want))
    return static_cast<Component*>(&go.transform());
  return Error{"object '" + PathOf(go) + "' has no " + type + " component"};
}

Result<Component*> FindCallReceiver(GameObject& go, const std::string& type) {
  // A named component need not be a behaviour; only an empty name falls back to the first one.
  if (!type.empty()) return FindTargetComponent(go, type);
  if (auto* b = go.GetComponent<Behaviour>()) return static_cast<Component*>(b);
  return Error{"object '" + PathOf(go) + "' has no behaviour to call"};
}

Result<Vector2> ResolvePoint(Engine& engine, ScenarioHost& host, const ScreenPoint& p) {
  switch (p.kind) {
    case ScreenPoint::Kind::Pixels:
      return p.pixels;
    case ScreenPoint::Kind::World:
      return host.WorldToScreen(p.world);
    case ScreenPoint::Kind::Object: {
      auto go = FindTargetObject(engine, p.obj);
      if (!go) return Error{go.error()};
      // Projects the object's world position, whereas a click step asks the host for the HUD
      // element's centre.
      return host.WorldToScreen((*go)->transform().position());
    }
  }
  // Reached only when kind holds none of the values above.
  return Error{"unknown kind of point"};
}

}  // namespace rf::app
