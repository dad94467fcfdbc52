// Builds a ragdoll rig from its table (rig_table.h): the body parts with their
// bodies, colliders (tagged "ragdoll"), joints and muscle-index reporters, the
// target skeleton under "Target", and the puppet with its scale on the root.
// The prefab files in content/prefabs are written from the same build of the
// rig files in content/rigs (rig_export), so a rig built here and one loaded
// from its prefab are the same.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/kits/puppet/rig_table.h"

namespace rf {

// A new root object (or a child of `parent`) holding the whole rig, in its idle pose.
GameObject& BuildRagdoll(Engine& engine, const RigTable& table, Transform* parent = nullptr);

// The prefab file's contents for a rig: {"root": {...}}, keys in file order.
nlohmann::ordered_json RagdollPrefabJson(Engine& engine, const RigTable& table);

// An object tree as a scene file writes it: only fields that differ from a new
// component's, references as {"ref": "Root/child"}, numbers to 6 decimals.
nlohmann::ordered_json ObjectJson(Engine& engine, const GameObject& go);

}  // namespace rf
