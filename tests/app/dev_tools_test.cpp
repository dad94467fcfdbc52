// The developer panel's tools without the panel: the hot reload of the active
// scene from disk, and the level select.
#include <gtest/gtest.h>

#include "app/hot_reload.h"
#include "app/level_select.h"
#include "engine/core/game_api.h"
#include "engine/io/scene_files.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine_systems.h"
#include "tests/app/test_files.h"

using namespace rf;
using namespace rf::app;
using namespace rf::testing;

namespace {

// The arena holds one thing for each kind of file a reload reads: the floor is written in the
// scene file, its colour comes from materials/paint, and the crate comes from prefabs/crate. The
// reload test rewrites all three. The broken-file test expects the pointer
// /objects/0/components/0, so the camera must stay the first object and Camera its first
// component.
constexpr const char* kArena = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 3, -10]},
   "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
  {"name": "floor", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
    {"type": "MeshRenderer", "fields": {"materials": [{"asset": "materials/paint"}]}}]},
  {"prefab": "crate", "name": "crate"}
]})";
constexpr const char* kCrate =
    R"({"root": {"name": "crate", "transform": {"position": [0, 1, 0]}}})";
constexpr const char* kRed = R"({"shader": "Standard", "properties": {"_Color": [1, 0, 0, 1]}})";
constexpr const char* kEmpty = R"({"objects": [{"name": "here"}]})";

// A small content folder: a start-up scene, two levels, a sandbox, and the
// arena with a prefab and a material.
class DevTools : public ::testing::Test {
 protected:
  TempDir dir;
  Engine engine;

  // The whole folder is on disk before the engine is pointed at it. A failed ASSERT here makes
  // gtest skip the test body, so no test runs on a half-built engine.
  void SetUp() override {
    for (const char* sub : {"scenes", "prefabs", "materials"})
      std::filesystem::create_directories(dir / sub);
    // The list leaves out sandbox_toys although its scene file is written below. That difference
    // is what the level select test uses to tell a sandbox from a cycle level.
    WriteFile(dir / "scenes/build.json",
              R"({"scenes": ["boot", "level001", "level002", "arena"]})");
    for (const char* name : {"boot", "level001", "level002", "sandbox_toys"})
      WriteFile(dir / ("scenes/" + std::string(name) + ".json"), kEmpty);
    WriteFile(dir / "scenes/arena.json", kArena);
    WriteFile(dir / "prefabs/crate.json", kCrate);
    WriteFile(dir / "materials/paint.json", kRed);
    engine.contentDir = dir.path.string();
    ASSERT_TRUE(InstallEngineSystems(engine, engine.contentDir, /*silent=*/true));
    RegisterMaterialLoader(engine);
    auto files = SceneFiles::Open(engine.contentDir);
    ASSERT_TRUE(files) << files.error();
    engine.SetSceneSource(std::move(*files));
  }
  void Open(const std::string& scene) {
    Status s = engine.LoadSceneNow(scene);
    ASSERT_TRUE(s) << s.error();
  }
  // Looks the floor up on each call instead of keeping a pointer, so after a reload it reads the
  // floor the scene has now.
  Color FloorColour() {
    GameObject* floor = engine.FindPath("floor");
    return floor->GetComponent<MeshRenderer>()->sharedMaterial()->GetColor("_Color");
  }
};

TEST_F(DevTools, ReloadReadsTheSceneItsPrefabsAndMaterialsAgainAndKeepsTheCamera) {
  Open("arena");
  EXPECT_EQ(FloorColour().g, 0);
  // The file puts the camera at (0, 3, -10), and the rewritten arena still does. Finding (4, 5,
  // -6) after the reload therefore shows that the running camera's place was carried over, not
  // read from disk.
  Camera::main()->transform().setPosition({4, 5, -6});
  std::string arena = kArena;
  // 15 is the length of the text found, "name": "floor" with its quotes. The new text repeats it
  // and adds a tag, so the JSON stays valid.
  arena.replace(arena.find(R"("name": "floor")"), 15, R"("name": "floor", "tag": "ground")");
  WriteFile(dir / "scenes/arena.json", arena);
  WriteFile(dir / "prefabs/crate.json",
            R"({"root": {"name": "crate", "transform": {"position": [0, 7, 0]}}})");
  WriteFile(dir / "materials/paint.json",
            R"({"shader": "Standard", "properties": {"_Color": [0, 1, 0, 1]}})");

  ReloadReport r = HotReload(engine);
  ASSERT_TRUE(r.reloaded);
  EXPECT_EQ(r.scene, "arena");
  EXPECT_TRUE(r.problems.empty());
  EXPECT_EQ(engine.FindPath("floor")->tag, "ground") << "the scene file";
  EXPECT_EQ(engine.FindPath("crate")->transform().position().y, 7) << "the prefab";
  EXPECT_EQ(FloorColour().g, 1) << "the material";
  Vector3 cam = Camera::main()->transform().position();
  EXPECT_EQ(cam.x, 4);
  EXPECT_EQ(cam.y, 5);
  EXPECT_EQ(cam.z, -6);
}

TEST_F(DevTools, ABrokenFileKeepsTheOldSceneAndSaysWhere) {
  struct Case {
    const char* what;
    const char* file;
    std::string text;
    // Part of the message, not all of it: the file and the place inside it.
    std::string expected;  // in the first problem
  };
  std::string unknownType = kArena;
  // The search includes the quotes, so it passes over "Main Camera" and "MainCamera" and hits the
  // component type. 8 is the length of that quoted word.
  unknownType.replace(unknownType.find("\"Camera\""), 8, "\"Kamera\"");
  const Case cases[] = {
      {"unknown type", "scenes/arena.json", unknownType, "arena.json: /objects/0/components/0"},
      {"syntax", "scenes/arena.json", "{\"objects\": [", "arena.json: line"},
      {"bad prefab", "prefabs/crate.json", R"({"root": {"name": 3}})", "crate.json: /root/name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are restored on each pass, because the case before has broken one of them and
    // Open needs a sound arena.
    WriteFile(dir / "scenes/arena.json", kArena);
    WriteFile(dir / "prefabs/crate.json", kCrate);
    Open("arena");
    // Kept to compare addresses after the failed reload: the same pointer means the crate was not
    // built again.
    GameObject* before = engine.FindPath("crate");
    WriteFile(dir / c.file, c.text);

    ReloadReport r = HotReload(engine);
    EXPECT_FALSE(r.reloaded);
    ASSERT_FALSE(r.problems.empty());
    EXPECT_NE(r.problems[0].find(c.expected), std::string::npos) << r.problems[0];
    EXPECT_EQ(engine.GetActiveScene().name, "arena");
    EXPECT_EQ(engine.FindPath("crate"), before) << "the old objects stay";
  }
}

TEST_F(DevTools, LevelSelectListsTheCycleAndTheSandboxes) {
  // boot and arena are in build.json too, yet must not show up in the cycle.
  SelectableScenes s = ListSelectableScenes(engine);
  EXPECT_EQ(s.cycle, (std::vector<std::string>{"level001", "level002"}));
  EXPECT_EQ(s.sandboxes, (std::vector<std::string>{"sandbox_toys"}));
}

TEST_F(DevTools, ASandboxLoadsAndLeavesTheStoredLevelAlone) {
  Open("level001");
  PlayerPrefs::SetInt("CurrentLevel", 1);
  ASSERT_TRUE(SelectScene(engine, "sandbox_toys"));
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(engine.GetActiveScene().name, "sandbox_toys");
  EXPECT_NE(engine.FindPath("here"), nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 1);
}

TEST_F(DevTools, ACycleLevelBecomesTheStoredLevel) {
  Open("boot");
  ASSERT_TRUE(SelectScene(engine, "level002"));
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(engine.GetActiveScene().name, "level002");
  // The two stored numbers count differently: level002 is index 1 in the cycle, counted from 0,
  // while the text value is 2.
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("currentLevelText"), 2);
}

TEST_F(DevTools, AnythingElseIsRefused) {
  Open("boot");
  // Four ways to be wrong: boot and arena are build scenes outside the cycle, sandbox_none has no
  // file, and ../level001 steps out of the scenes folder. The error must repeat the name asked
  // for.
  for (const char* scene : {"boot", "arena", "sandbox_none", "../level001"}) {
    Status s = SelectScene(engine, scene);
    ASSERT_FALSE(s) << scene;
    EXPECT_NE(s.error().find(scene), std::string::npos) << s.error();
  }
}

}  // namespace
