// What the level checker asks of a contact hazard's own colliders.
#pragma once

namespace rf {
class GameObject;
}

namespace hazards {

// An enabled trigger collider on the object itself, for OnTriggerEnter to come from.
bool HasTriggerVolume(const rf::GameObject& go);
// Any enabled collider on the object itself, for contacts or entries to come from.
bool HasContactCollider(const rf::GameObject& go);

}  // namespace hazards
