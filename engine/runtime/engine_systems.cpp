/*
 * Reads the physics settings, then adds the engine's systems. An absent settings file gives the
 * defaults, while one that does not parse stops the install before any system is added, so the
 * caller gets an error and an engine this function has not touched.
 */
#include "engine/runtime/engine_systems.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/kits/laser/laser_assets.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/settings.h"
#include "engine/runtime/mouse_down.h"

namespace rf {

namespace {

// content/settings/physics.json when there is one, else the defaults.
Result<PhysicsSettings> ReadPhysicsSettings(const std::string& contentDir) {
  std::string path = contentDir + "/settings/physics.json";
  if (!std::filesystem::exists(path)) return PhysicsSettings{};
  std::ifstream in(path);
  // With exceptions turned off the parser returns a discarded value on bad input, so an empty file
  // ends in the same error as malformed text.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) return Error{path + ": not valid JSON"};
  return ParsePhysicsSettings(j, path);
}

}  // namespace

Status InstallEngineSystems(Engine& engine, const std::string& contentDir, bool silent) {
  auto physics = ReadPhysicsSettings(contentDir);
  if (!physics) return Error{physics.error()};
  engine.AddSystem<PhysicsWorld>(*physics).ApplySettings(*physics);
  engine.AddSystem<AudioSystem>(silent ? AudioOutput::Silent : AudioOutput::Device);
  InstallAnimation(engine);
  RegisterLaserAssets(engine);
  engine.AddSystem<MouseDownSystem>();
  return {};
}

}  // namespace rf
