// Every scene of the build list loads without an error.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/io/scene_files.h"
#include "engine/kits/laser/laser_assets.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

using namespace rf;

namespace {

TEST(Content, EverySceneOfTheBuildListIsValid) {
  const char* src = std::getenv("RF_SOURCE_DIR");
  Engine e;
  e.contentDir = std::string(src ? src : ".") + "/content";
  e.AddSystem<PhysicsWorld>();
  e.AddSystem<AudioSystem>(AudioOutput::Silent);
  InstallAnimation(e);
  RegisterTextureLoaders(e);
  RegisterMaterialLoader(e);
  RegisterLaserAssets(e);
  auto files = SceneFiles::Open(std::string(src ? src : ".") + "/content");
  ASSERT_TRUE(files.ok()) << files.error();
  for (const std::string& name : (*files)->BuildList()) {
    auto errors = (*files)->CheckScene(e, name);
    for (auto& err : errors) ADD_FAILURE() << err;
  }
}

}  // namespace
