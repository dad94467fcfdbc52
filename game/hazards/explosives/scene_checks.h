// What the level checker asks of the props' scene objects: the volumes that
// set them off and the objects they switch on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace hazards {

// An enabled trigger collider on the object: contacts with it start the prop.
bool HasTrigger(const rf::GameObject& go);
// An enabled solid collider on the object: bodies bump into it.
bool HasSolidCollider(const rf::GameObject& go);

// Adds a problem when the prop's own object has no trigger volume.
void CheckTrigger(const rf::GameObject& go, const std::string& startsWhat,
                  std::vector<rf::ContentProblem>& out);

// An object the prop switches on at `moment` must wait inactive until then,
// and not sit under `owner` when the owner hides itself then.
void CheckHiddenEffect(const rf::GameObject& effect, const rf::GameObject* owner,
                       const std::string& field, const std::string& moment,
                       std::vector<rf::ContentProblem>& out);

}  // namespace hazards
