// A scene file from arbitrary bytes, built with the real component registry
// and brought to life headless: Awake, Start and a few frames with a pointer
// press and release, on the null render backend with silent audio. A bad file
// is a load error; whatever loads must run without a fault, whatever its
// components do to each other in their first frames.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/display.h"
#include "app/session.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/runtime/engine_systems.h"
#include "tests/fuzz/fuzz_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kScene = "fuzz";
constexpr int kFrames = 12;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "scene_fuzz: %s\n", what.c_str());
  std::abort();
}

// The game's content with one more scene, first in the build list, whose file
// is each input in turn; every other file links to the repository's own.
fs::path MakeContentDir() {
  fs::path content = rf::fuzz::ScratchDir() / "content";
  fs::path real = RF_FUZZ_CONTENT_DIR;
  fs::create_directories(content / "scenes");
  for (auto& entry : fs::directory_iterator(real))
    if (entry.path().filename() != "scenes")
      fs::create_directory_symlink(entry.path(), content / entry.path().filename());
  for (auto& entry : fs::directory_iterator(real / "scenes"))
    if (entry.path().filename() != "build.json")
      fs::create_symlink(entry.path(), content / "scenes" / entry.path().filename());

  std::ifstream in(real / "scenes" / "build.json");
  auto list = nlohmann::json::parse(in, nullptr, false);
  if (list.is_discarded() || !list.contains("scenes")) Fail("cannot read the game's build list");
  list["scenes"].insert(list["scenes"].begin(), kScene);
  std::ofstream(content / "scenes" / "build.json") << list.dump(1);
  return content;
}

const fs::path& ContentDir() {
  static fs::path dir = MakeContentDir();
  return dir;
}

void RunScene(const fs::path& content) {
  std::unique_ptr<rf::app::Display> display;  // outlives the engine, which draws into it
  rf::Engine engine;
  engine.prefs().OpenInMemory();
  rf::app::SessionPlan plan;
  plan.contentDir = content.string();
  engine.contentDir = plan.contentDir;
  auto opened = rf::app::OpenDisplay(engine, rf::app::DisplayOptions{});
  if (!opened) Fail("headless display: " + opened.error());
  display = std::move(*opened);
  if (rf::Status s = rf::InstallEngineSystems(engine, plan.contentDir, /*silent=*/true); !s)
    Fail(s.error());
  if (rf::Status s = rf::app::InstallContent(engine, plan); !s) Fail(s.error());
  if (!engine.LoadSceneNow(kScene)) return;  // a load error, reported as the game reports it

  auto* input = engine.GetSystem<rf::InputSystem>();
  for (int frame = 0; frame < kFrames && !engine.quitRequested(); ++frame) {
    if (input && frame == 2) input->Press({640, 360});
    if (input && frame == 5) input->Move({700, 420});
    if (input && frame == 8) input->Release();
    engine.RunFrame(1.0 / 60);
    display->EndFrame();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ContentDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& content = ContentDir();
  rf::fuzz::WriteFile(content / "scenes" / (std::string(kScene) + ".json"), data, size);
  RunScene(content);
  return 0;
}
