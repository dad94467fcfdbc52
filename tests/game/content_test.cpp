// Every scene of the build list loads without an error.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/io/scene_files.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/runtime/engine_systems.h"

using namespace rf;

namespace {

TEST(Content, EverySceneOfTheBuildListIsValid) {
  // Without the variable, content is looked for under the working directory.
  const char* src = std::getenv("RF_SOURCE_DIR");
  Engine e;
  e.contentDir = std::string(src ? src : ".") + "/content";
  ASSERT_TRUE(InstallEngineSystems(e, e.contentDir, /*silent=*/true));
  RegisterTextureLoaders(e);
  RegisterMaterialLoader(e);
  auto files = SceneFiles::Open(std::string(src ? src : ".") + "/content");
  // Stops the test here on failure, because the result is dereferenced below.
  ASSERT_TRUE(files.ok()) << files.error();
  for (const std::string& name : (*files)->BuildList()) {
    auto errors = (*files)->CheckScene(e, name);
    // Records the error and carries on, so a single run reports the problems of every scene in the
    // list.
    for (auto& err : errors) ADD_FAILURE() << err;
  }
}

}  // namespace
