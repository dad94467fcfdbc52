// World-wide physics settings. Defaults follow the commercial engine the game was
// designed on; content/settings/physics.json may override them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/math.h"
#include "engine/core/result.h"
#include "engine/physics/layers.h"

namespace rf {

struct PhysicsSettings {
  Vector3 gravity{0, -9.81f, 0};  // m/s^2
  float fixedTimestep = 0.02f;    // seconds; one Bullet step per fixed step
  // Sequential-impulse iterations per step in an island where a body moves or a
  // contact closes at calmSpeed or more: a hit's impulse then carries through a
  // ragdoll's joints into the contact, as breaking parts needs. A calm island
  // takes calmSolverIterations, with stiffer correction of the joints' linear
  // error. A 16-body ragdoll on 6-DOF spring joints with muscle drives, at 0.02 s,
  // come to rest: its joints open by 2.3 mm at 8 so, 3.3 mm at 20 and 7.6 mm at 8
  // with Bullet's soft correction; a pinned one stands still.
  int solverIterations = 20;
  int calmSolverIterations = 8;
  float calmSpeed = 0.75f;  // m/s
  bool queriesHitTriggers = true;
  float sleepLinearVelocity = 0.1f;  // m/s: below this (and the angular one) for 2 s, a body sleeps
  float sleepAngularVelocity = 0.1f;  // rad/s
  float defaultFriction = 0.6f;
  float defaultBounciness = 0.0f;
  LayerNames layerNames;  // names of layers 8..31
};

// Reads the settings file's JSON; `where` names the file in messages.
Result<PhysicsSettings> ParsePhysicsSettings(const nlohmann::json& j, const std::string& where);

}  // namespace rf
