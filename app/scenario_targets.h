// Finding what a scenario step names: objects, their components, screen points.
#pragma once

#include <string>

#include "app/scenario.h"
#include "app/scenario_host.h"
#include "engine/core/engine.h"

namespace rf::app {

// "A/b" (a name path from a scene root), "name:X" or "type:T".
Result<GameObject*> FindTargetObject(Engine& engine, const std::string& obj);
// The object's component of this registered type (or a type derived from it).
Result<Component*> FindTargetComponent(GameObject& go, const std::string& type);
// The component a call goes to: the named one, else the object's first behaviour.
Result<Component*> FindCallReceiver(GameObject& go, const std::string& type);
Result<Vector2> ResolvePoint(Engine& engine, ScenarioHost& host, const ScreenPoint& p);

}  // namespace rf::app
