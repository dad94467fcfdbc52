#include "engine/render/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/lighting.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace rf {
namespace {

// Sets the display variables for one case and puts the old values back after.
class DisplayEnv {
 public:
  explicit DisplayEnv(const std::map<std::string, std::string>& vars) {
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
      unsetenv(name);
    }
    for (auto& [k, v] : vars) setenv(k.c_str(), v.c_str(), 1);
  }
  ~DisplayEnv() {
    for (auto& [k, v] : saved_) v ? setenv(k.c_str(), v->c_str(), 1) : unsetenv(k.c_str());
  }

 private:
  static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Display, FoundFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> vars;
    bool available;
  };
  const Case cases[] = {
      {{}, false},
      {{{"DISPLAY", ":1"}}, true},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
      {{{"SDL_VIDEODRIVER", "offscreen"}}, true},
      {{{"SDL_VIDEODRIVER", "x11"}}, false},
      {{{"DISPLAY", ""}}, false},
  };
  for (auto& c : cases) {
    DisplayEnv env(c.vars);
    EXPECT_EQ(DisplayAvailable(), c.available) << ::testing::PrintToString(c.vars);
  }
}

TEST(Display, NoDisplayIsAClearErrorAndHeadlessStillOpens) {
  DisplayEnv env({});
  auto w = OpenWindow({});
  ASSERT_FALSE(w);
  EXPECT_NE(w.error().find("no display"), std::string::npos) << w.error();
  EXPECT_NE(w.error().find("--headless"), std::string::npos) << w.error();
  auto headless = OpenWindow({.width = 800, .height = 600, .headless = true});
  ASSERT_TRUE(headless);
  EXPECT_EQ((*headless)->width(), 800);
  EXPECT_FALSE((*headless)->ReadPixels());  // nothing drawn, nothing to save
  EXPECT_FALSE(OpenWindow({.width = 0, .headless = true}));
}

// Headless, the backend draws nothing: a scene with every look turned on (tiled floor,
// fog, smoothed edges, shadows) runs frames with no GL context to touch.
TEST(Display, AHeadlessRunDrawsNothing) {
  DisplayEnv env({});
  auto window = OpenWindow({.width = 320, .height = 180, .headless = true});
  ASSERT_TRUE(window);
  auto backend = CreateRenderBackend(**window);
  ASSERT_TRUE(backend);
  EXPECT_FALSE((*backend)->draws());
  Material tiles("Standard");  // outlives the engine's renderers
  tiles.SetFloat("_WorldTile", 2);
  Engine e;
  auto& renderer = e.AddSystem<RenderSystem>(**window, std::move(*backend));
  GameObject& cam = e.CreateObject("cam");
  cam.tag = "MainCamera";
  cam.AddComponent<Camera>();
  e.CreateObject("sun").AddComponent<Light>();
  auto& look = e.CreateObject("Environment").AddComponent<RenderSettings>();
  look.fog = look.smoothEdges = true;
  CreatePrimitive(e, PrimitiveType::Cube).GetComponent<MeshRenderer>()->setSharedMaterial(&tiles);
  for (int i = 0; i < 3; ++i) e.RunFrame(1.0 / 60);
  EXPECT_EQ(renderer.BuildFrame().views.size(), 1u) << "the frame is still gathered";
  EXPECT_FALSE((*window)->ReadPixels());
}

// A display that does not answer is an error naming it, not a run with no
// window (SDL would fall through to its off-screen driver).
TEST(Display, ADisplayThatDoesNotAnswerIsAnErrorNamingIt) {
  DisplayEnv env(std::map<std::string, std::string>{{"DISPLAY", ":4097"}});
  auto w = OpenWindow({.width = 160, .height = 90, .vsync = false});
  ASSERT_FALSE(w) << "opened on the video driver " << (*w)->videoDriver();
  EXPECT_NE(w.error().find("DISPLAY=:4097"), std::string::npos) << w.error();
  EXPECT_NE(w.error().find("--headless"), std::string::npos) << w.error();
}

}  // namespace
}  // namespace rf
