/*
 * Sets up the engine's optional systems, each block compiled in only when its RF_HAS_ flag is set.
 * Physics is the one step here that can return an error, and it comes first, so a bad settings
 * file stops the install before audio, animation or laser assets are added.
 */
#include "app/systems.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#if RF_HAS_PHYSICS
#include "engine/physics/physics_world.h"
#include "engine/physics/settings.h"
#endif
#if RF_HAS_AUDIO
#include "engine/audio/audio_system.h"
#endif
#if RF_HAS_ANIM
#include "engine/anim/animation_system.h"
#endif
#if RF_HAS_LASER
#include "engine/kits/laser/laser_assets.h"
#endif

namespace rf::app {

namespace {

#if RF_HAS_PHYSICS
// content/settings/physics.json when there is one, else the defaults.
Result<PhysicsSettings> ReadPhysicsSettings(const std::string& contentDir) {
  std::string path = contentDir + "/settings/physics.json";
  if (!std::filesystem::exists(path)) return PhysicsSettings{};
  std::ifstream in(path);
  // With exceptions off, a failed parse gives a discarded value instead of throwing. An empty file
  // ends up there too, so only a missing file means defaults.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) return Error{path + ": not valid JSON"};
  return ParsePhysicsSettings(j, path);
}
#endif

}  // namespace

Status InstallEngineSystems(Engine& engine, [[maybe_unused]] const std::string& contentDir,
                            [[maybe_unused]] bool silent) {
#if RF_HAS_PHYSICS
  auto physics = ReadPhysicsSettings(contentDir);
  if (!physics) return Error{physics.error()};
  engine.AddSystem<PhysicsWorld>(*physics).ApplySettings(*physics);
#endif
#if RF_HAS_AUDIO
  engine.AddSystem<AudioSystem>(silent ? AudioOutput::Silent : AudioOutput::Device);
#endif
#if RF_HAS_ANIM
  InstallAnimation(engine);
#endif
#if RF_HAS_LASER
  RegisterLaserAssets(engine);
#endif
  (void)engine;
  return {};
}

}  // namespace rf::app
