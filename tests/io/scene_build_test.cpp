// Good scene and prefab files, built and checked object by object.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/io/probes.h"

using namespace rf;
using rf::iotest::Ballast;
using rf::iotest::Buddy;
using rf::iotest::Calls;
using rf::iotest::Probe;
using rf::iotest::SceneTest;

namespace {

// Compares each component within 1e-4, because positions that went through rotations and scales
// are rarely exact.
void ExpectNear(Vector3 got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// Keeps the order of the objects, so comparing the result checks order as well as names.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> out;
  for (auto* go : objects) out.push_back(go->name);
  return out;
}

// Joins GoogleTest's fixture with the shared engine and content folder, so each test starts with a
// new engine, an empty folder and a cleared call log.
struct SceneBuild : ::testing::Test, SceneTest {
  // Writes scenes/s.json (and any prefabs), loads it and expects no error.
  void Load(const std::string& scene,
            const std::vector<std::pair<std::string, std::string>>& prefabs = {}) {
    // Prefabs go to disk before the scene is loaded, since loading builds the instances that name
    // them.
    for (auto& [name, text] : prefabs) dir.Write("prefabs/" + name + ".json", text);
    dir.Write("scenes/s.json", scene);
    if (!files) Open({"s"});
    Status s = engine.LoadSceneNow("s");
    // ASSERT returns from Load only; the calling test carries on after it.
    ASSERT_TRUE(s.ok()) << dir.Short(s.error());
  }
};

// Covers both ways to write a rotation: Level gives three Euler angles in degrees, Wall gives the
// four numbers of a quaternion in x, y, z, w order.
TEST_F(SceneBuild, HierarchyTransformsAndFlags) {
  Load(R"({"objects": [
    {"name": "Level", "tag": "Ground", "layer": 8,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "children": [
       {"name": "Wall", "transform": {"position": [0, 0, 5], "rotation": [0, 0, 0.7071068, 0.7071068]}},
       {"name": "Off", "active": false, "children": [{"name": "Deep"}]}]},
    {"name": "Light"}]})");
  // Roots must come back in file order.
  EXPECT_EQ(Names(engine.SceneRoots(engine.GetActiveScene().id)),
            (std::vector<std::string>{"Level", "Light"}));
  EXPECT_EQ(engine.GetActiveScene().name, "s");
  GameObject& level = Path("Level");
  EXPECT_EQ(level.tag, "Ground");
  EXPECT_EQ(level.layer, 8);
  EXPECT_EQ(Names({&level.transform().GetChild(0)->gameObject(),
                   &level.transform().GetChild(1)->gameObject()}),
            (std::vector<std::string>{"Wall", "Off"}));
  // Measures the angle between the two rotations instead of comparing four numbers, since q and -q
  // stand for the same rotation.
  EXPECT_LT(Quaternion::Angle(level.transform().localRotation(), Quaternion::Euler(0, 90, 0)),
            1e-3f);
  ExpectNear(level.transform().localScale(), {2, 2, 2});

  // Wall sets neither tag nor layer and gets the defaults, not Level's "Ground" and 8. Its offset
  // (0, 0, 5) is scaled to (0, 0, 10), turned to (10, 0, 0) and added to Level's (1, 2, 3), which
  // gives (11, 2, 3).
  GameObject& wall = Path("Level/Wall");
  EXPECT_EQ(wall.tag, "Untagged");
  EXPECT_EQ(wall.layer, 0);
  // 90 degrees about y turns +z to +x; the parent's scale doubles the offset.
  ExpectNear(wall.transform().position(), {11, 2, 3});
  Quaternion q = wall.transform().localRotation();
  EXPECT_NEAR(q.z, 0.7071068f, 1e-5f);
  EXPECT_NEAR(q.w, 0.7071068f, 1e-5f);

  EXPECT_FALSE(Path("Level/Off").activeSelf());
  // Deep keeps its own flag; only its state in the hierarchy follows the inactive parent.
  EXPECT_TRUE(Path("Level/Off/Deep").activeSelf());
  EXPECT_FALSE(Path("Level/Off/Deep").activeInHierarchy());
  EXPECT_TRUE(Path("Light").activeInHierarchy());
}

// A comes first in the file but refers to B and B/kid, so references can be resolved only once the
// later objects exist. B's Buddy points back to A, which makes the links run both ways.
TEST_F(SceneBuild, FieldsOfEveryKindAndReferencesAnywhereInTheFile) {
  Load(R"({"objects": [
    {"name": "A", "components": [
       {"type": "Probe", "fields": {"speed": 2.5, "count": -3, "flag": true, "id": "x",
          "axis": [0, 1, 0], "tint": [1, 0.5, 0.25], "weights": [1, 2, 3],
          "target": {"ref": "B/kid"}, "buddy": {"ref": "B"}, "paint": {"asset": "tints/red"}}},
       {"type": "Ballast", "fields": {"mass": 80}}]},
    {"name": "B", "children": [{"name": "kid"}], "components": [
       {"type": "Buddy", "enabled": false, "fields": {"value": 7, "probe": {"ref": "A", "component": "Probe"}}},
       {"type": "Probe", "fields": {"target": null}}]}]})");
  GameObject& a = Path("A");
  GameObject& b = Path("B");
  auto* p = a.GetComponent<Probe>();
  // Ends the test before the many reads through p below.
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->count, -3);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->id, "x");
  EXPECT_EQ(p->axis, Vector3(0, 1, 0));
  // The file gives three numbers for the tint, and alpha becomes 1.
  EXPECT_EQ(p->tint, Color(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(p->weights, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(p->target.get(), &Path("B/kid")) << "a reference to an object later in the file";
  // The reference names only the object B; the field's type decides which of its components is
  // meant. Buddy's own reference to A spells the component out instead, and both forms must work.
  EXPECT_EQ(p->buddy.get(), b.GetComponent<Buddy>());
  // Loaded by the "tints" loader that the SceneTest constructor registers.
  ASSERT_TRUE(p->paint);
  EXPECT_EQ(p->paint->assetPath, "tints/red");
  EXPECT_TRUE(p->sawTargetInAwake) << "fields are set before Awake";
  EXPECT_FLOAT_EQ(a.GetComponent<Ballast>()->mass, 80);

  auto* buddy = b.GetComponent<Buddy>();
  EXPECT_EQ(buddy->value, 7);
  EXPECT_FALSE(buddy->enabled());
  EXPECT_EQ(buddy->probe.get(), p);
  // An explicit null is accepted and leaves the reference empty.
  EXPECT_FALSE(b.GetComponent<Probe>()->target);
}

// A prefab whose root and child refer to each other, so an instance that linked to another
// instance's objects would show up in either direction.
const std::pair<std::string, std::string> kCrate = {"crate",
                                                    R"({"root": {"name": "Crate", "tag": "Box",
      "components": [{"type": "Probe", "fields": {"speed": 1, "id": "crate", "target": {"ref": "Crate/lid"}}}],
      "children": [{"name": "lid", "transform": {"position": [0, 1, 0]},
                    "components": [{"type": "Buddy", "fields": {"value": 1, "probe": {"ref": "Crate"}}}]}]}})"};

// Keys under "overrides" are paths below the instance's root, with "" for the root itself. The
// instance's name, active flag and transform stand beside them in the entry. An override changes
// only the fields it lists.
TEST_F(SceneBuild, PrefabInstancesWithOverrides) {
  Load(R"({"objects": [
    {"prefab": "crate"},
    {"prefab": "crate", "name": "Big", "active": false,
     "transform": {"position": [5, 0, 0], "scale": [3, 3, 3]},
     "overrides": {
       "": {"tag": "BigBox", "components": {"Probe": {"speed": 9}}},
       "lid": {"active": false, "layer": 4, "transform": {"position": [0, 2, 0]},
               "components": {"Buddy": {"value": 5}},
               "addComponents": [{"type": "Ballast", "fields": {"mass": 40}}]}}}]})",
       {kCrate});
  // The plain instance is checked for the prefab's own values, so overrides on Big must not leak
  // into the shared prefab data.
  GameObject& plain = Path("Crate");
  EXPECT_EQ(plain.tag, "Box");
  EXPECT_FLOAT_EQ(plain.GetComponent<Probe>()->speed, 1);
  ExpectNear(Path("Crate/lid").transform().localPosition(), {0, 1, 0});
  EXPECT_EQ(Path("Crate/lid").GetComponent<Buddy>()->value, 1);
  EXPECT_EQ(Path("Crate/lid").GetComponent<Ballast>(), nullptr);

  GameObject& big = Path("Big");
  EXPECT_FALSE(big.activeSelf());
  // The tag comes from the "" override, while the pose below comes from the instance entry.
  EXPECT_EQ(big.tag, "BigBox");
  ExpectNear(big.transform().localPosition(), {5, 0, 0});
  ExpectNear(big.transform().localScale(), {3, 3, 3});
  EXPECT_FLOAT_EQ(big.GetComponent<Probe>()->speed, 9);
  EXPECT_EQ(big.GetComponent<Probe>()->id, "crate") << "fields not overridden keep the prefab's";
  GameObject& lid = Path("Big/lid");
  EXPECT_FALSE(lid.activeSelf());
  EXPECT_EQ(lid.layer, 4);
  ExpectNear(lid.transform().localPosition(), {0, 2, 0});
  EXPECT_EQ(lid.GetComponent<Buddy>()->value, 5);
  // Ballast is not in the prefab at all; "addComponents" attaches it to this one lid.
  ASSERT_NE(lid.GetComponent<Ballast>(), nullptr);
  EXPECT_FLOAT_EQ(lid.GetComponent<Ballast>()->mass, 40);
}

// Two instances of one prefab, one of them renamed, must each be wired to their own objects. The
// Watcher shows the other side: references in the scene use the names the instances have there.
TEST_F(SceneBuild, ReferencesInsideAPrefabPointIntoTheirOwnInstance) {
  Load(R"({"objects": [
    {"prefab": "crate"},
    {"prefab": "crate", "name": "Big"},
    {"name": "Watcher", "components": [
       {"type": "Probe", "fields": {"target": {"ref": "Big/lid"}, "buddy": {"ref": "Crate/lid"}}}]}]})",
       {kCrate});
  // For Big, the prefab's "Crate/lid" has to lead to Big/lid although an object at Crate/lid
  // exists in the same scene.
  for (const char* root : {"Crate", "Big"}) {
    // Adds the root's name to failure messages, which would otherwise look the same for both
    // rounds.
    SCOPED_TRACE(root);
    GameObject& r = Path(root);
    GameObject& lid = Path(std::string(root) + "/lid");
    // The prefab writes "Crate/lid": inside its own file the root keeps its name.
    EXPECT_EQ(r.GetComponent<Probe>()->target.get(), &lid);
    EXPECT_EQ(lid.GetComponent<Buddy>()->probe.get(), r.GetComponent<Probe>());
  }
  auto* watcher = Path("Watcher").GetComponent<Probe>();
  EXPECT_EQ(watcher->target.get(), &Path("Big/lid"));
  EXPECT_EQ(watcher->buddy.get(), Path("Crate/lid").GetComponent<Buddy>());
}

// A car contains two renamed wheel instances, and the racer's root is itself an instance of the
// car. Names are resolved file by file: "Wheel/hub" in the wheel file becomes Racer/front/hub once
// the wheel sits in the car and the car in the racer.
TEST_F(SceneBuild, NestedPrefabsAndPrefabVariants) {
  Load(R"({"objects": [{"prefab": "car"}, {"prefab": "racer"}]})",
       {{"wheel", R"({"root": {"name": "Wheel", "children": [{"name": "hub"}],
            "components": [{"type": "Probe", "fields": {"target": {"ref": "Wheel/hub"}}}]}})"},
        {"car", R"({"root": {"name": "Car",
            "components": [{"type": "Buddy", "fields": {"probe": {"ref": "Car/front", "component": "Probe"}}}],
            "children": [{"prefab": "wheel", "name": "front"},
                         {"prefab": "wheel", "name": "back",
                          "overrides": {"": {"components": {"Probe": {"speed": 2}}}}}]}})"},
        {"racer", R"({"root": {"prefab": "car", "name": "Racer",
            "overrides": {"front": {"components": {"Probe": {"speed": 7}}}}}})"}});
  for (const char* car : {"Car", "Racer"}) {
    SCOPED_TRACE(car);
    std::string c = car;
    auto* front = Path(c + "/front").GetComponent<Probe>();
    auto* back = Path(c + "/back").GetComponent<Probe>();
    EXPECT_EQ(front->target.get(), &Path(c + "/front/hub"));
    EXPECT_EQ(back->target.get(), &Path(c + "/back/hub"));
    // The car file sets this override, and the racer inherits it because it only changes the front
    // wheel.
    EXPECT_FLOAT_EQ(back->speed, 2);
    // "Car/front" in the car file must reach Racer/front in the variant.
    EXPECT_EQ(Path(c).GetComponent<Buddy>()->probe.get(), front);
  }
  // 0 is Probe's default, which shows that the racer's override did not change the car.
  EXPECT_FLOAT_EQ(Path("Car/front").GetComponent<Probe>()->speed, 0);
  EXPECT_FLOAT_EQ(Path("Racer/front").GetComponent<Probe>()->speed, 7) << "the variant's override";
}

// Two Cubes share a parent and two more sit at the top level. The only reference in the file names
// Level, which is unique, so the repeats are accepted.
TEST_F(SceneBuild, RepeatedSiblingNamesAreFineWhenNoPathNeedsThem) {
  Load(R"({"objects": [
    {"name": "Level", "children": [{"name": "Cube"}, {"name": "Cube"}]},
    {"name": "Cube"}, {"name": "Cube"},
    {"name": "P", "components": [{"type": "Probe", "fields": {"target": {"ref": "Level"}}}]}]})");
  EXPECT_EQ(Path("Level").transform().childCount(), 2);
  EXPECT_EQ(engine.SceneRoots(engine.GetActiveScene().id).size(), 4u);
}

// Waking follows file order, parents before children, with each object's OnEnable right after its
// Awake. Prefab instances take their place in that order like any other object.
TEST_F(SceneBuild, LoadWakesEveryObjectBeforeAnyStart) {
  Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "fields": {"id": "a"}}],
     "children": [{"name": "A1", "components": [{"type": "Probe", "fields": {"id": "a1", "target": {"ref": "B"}}}]}]},
    {"name": "Off", "active": false, "components": [{"type": "Probe", "fields": {"id": "off"}}]},
    {"prefab": "p"},
    {"name": "B", "components": [{"type": "Probe", "fields": {"id": "b"}},
                                 {"type": "Probe", "enabled": false, "fields": {"id": "b2"}}]}]})",
       {{"p",
         R"({"root": {"name": "P", "components": [{"type": "Probe", "fields": {"id": "p"}}]}})"}});
  // "off" is missing because its object is inactive. b2 sits on an active object but is disabled,
  // so it gets Awake without OnEnable.
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"a.Awake", "a.OnEnable", "a1.Awake", "a1.OnEnable", "p.Awake",
                                      "p.OnEnable", "b.Awake", "b.OnEnable", "b2.Awake"}));
  // a1 refers to B, which comes later in the file and wakes after it, yet the reference is already
  // set.
  EXPECT_TRUE(Path("A/A1").GetComponent<Probe>()->sawTargetInAwake);
  // Empties the log so that the next check sees only what the frame adds.
  Calls().clear();
  engine.RunFrame(1.0 / 60);
  // b2 gets no Start either, since it is still disabled.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Start", "a1.Start", "p.Start", "b.Start"}));
}

// Follows the call log across three instances: a loose one, one under an active parent and one
// under an inactive parent. The scene has no probes of its own, so each entry in the log comes
// from an instance. Two failing calls then must leave the engine as it was.
TEST_F(SceneBuild, InstantiatePrefabAtRunTime) {
  Load(
      R"({"objects": [{"name": "Holder", "transform": {"position": [10, 0, 0]}},
                       {"name": "Shelf", "active": false}]})",
      {{"p", R"({"root": {"name": "P", "transform": {"position": [1, 0, 0]},
            "components": [{"type": "Probe", "fields": {"id": "p", "target": {"ref": "P/kid"}}}],
            "children": [{"name": "kid"}]}})"},
       {"broken",
        R"({"root": {"name": "B", "components": [{"type": "Probe", "fields": {"speed": "x"}}]}})"}});
  auto loose = files->InstantiatePrefab(engine, "p");
  ASSERT_TRUE(loose.ok()) << loose.error();
  // The first star opens the result, the second follows the object pointer inside it.
  GameObject& a = **loose;
  EXPECT_EQ(a.name, "P(Clone)");
  EXPECT_EQ(a.scene(), engine.GetActiveScene().id);
  EXPECT_EQ(a.transform().parent(), nullptr);
  // The prefab's "P/kid" still finds its child although the root is now called "P(Clone)".
  EXPECT_EQ(a.GetComponent<Probe>()->target.get(), &a.transform().Find("kid")->gameObject());
  // Waking happens inside the call, with no frame run in between. Start has to wait for the frame
  // at the end of the test.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));

  GameObject& holder = Path("Holder");
  auto held = files->InstantiatePrefab(engine, "p", &holder.transform());
  ASSERT_TRUE(held.ok()) << held.error();
  // The pose from the file is (1, 0, 0) and Holder stands at (10, 0, 0), so the world position is
  // (11, 0, 0).
  EXPECT_EQ((*held)->transform().parent(), &holder.transform());
  // The prefab's pose is local to the parent.
  ExpectNear((*held)->transform().position(), {11, 0, 0});
  // Each woken instance adds two calls, Awake and OnEnable.
  EXPECT_EQ(Calls().size(), 4u);

  GameObject& shelf = Path("Shelf");
  auto shelved = files->InstantiatePrefab(engine, "p", &shelf.transform());
  ASSERT_TRUE(shelved.ok()) << shelved.error();
  EXPECT_TRUE((*shelved)->activeSelf());
  EXPECT_FALSE((*shelved)->activeInHierarchy());
  EXPECT_EQ(Calls().size(), 4u) << "nothing wakes under an inactive parent";
  // Activating the parent wakes the waiting instance at once, taking the log from 4 to 6 calls.
  shelf.SetActive(true);
  EXPECT_EQ(Calls().size(), 6u);

  // Taken after the three good instances, so only the failing calls below can change the count.
  size_t before = engine.objectCount();
  auto missing = files->InstantiatePrefab(engine, "nope");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(dir.Short(missing.error()),
            "no prefab 'nope' (content/prefabs/nope.json: cannot open: No such file or directory)");
  auto broken = files->InstantiatePrefab(engine, "broken");
  ASSERT_FALSE(broken.ok());
  // The message names the file and then the path to the bad value, with list positions counted
  // from 0.
  EXPECT_EQ(dir.Short(broken.error()),
            "content/prefabs/broken.json: /root/components/0/fields/speed: expected a number, got "
            "a text");
  EXPECT_EQ(engine.objectCount(), before) << "a failed instance leaves nothing";

  Calls().clear();
  engine.RunFrame(1.0 / 60);
  // One Start for each of the three instances, including the one that woke late. They share the id
  // "p", so this checks their number and not their order.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Start", "p.Start", "p.Start"}));
}

// A SceneFiles object keeps a prefab as first read, even when its file changes on disk. Picking up
// the new text takes a new SceneFiles.
TEST_F(SceneBuild, PrefabFilesAreParsedOncePerSceneFiles) {
  const std::pair<std::string, std::string> v1 = {
      "p", R"({"root": {"name": "P", "components": [{"type": "Probe", "fields": {"speed": 1}}]}})"};
  Load(R"({"objects": [{"prefab": "p"}]})", {v1});
  dir.Write(
      "prefabs/p.json",
      R"({"root": {"name": "P", "components": [{"type": "Probe", "fields": {"speed": 2}}]}})");
  ASSERT_TRUE(engine.LoadSceneNow("s").ok());
  // The file now says 2, but the reloaded scene still gets the 1 read by the first load.
  EXPECT_FLOAT_EQ(Path("P").GetComponent<Probe>()->speed, 1);
  auto fresh = SceneFiles::Open(dir.path());
  ASSERT_TRUE(fresh.ok());
  // Builds into the same engine, although the engine's scene source is still the older SceneFiles.
  auto r = (*fresh)->InstantiatePrefab(engine, "p");
  ASSERT_TRUE(r.ok());
  EXPECT_FLOAT_EQ((*r)->GetComponent<Probe>()->speed, 2);
}

TEST_F(SceneBuild, BuildListGivesTheIndices) {
  // Each listed scene gets an empty but valid file.
  for (const char* s : {"boot", "level001", "level002"})
    dir.Write(std::string("scenes/") + s + ".json", R"({"objects": []})");
  SceneFiles& f = Open({"boot", "level001", "level002"});
  // Of gives back the very object that Open handed to the engine.
  EXPECT_EQ(SceneFiles::Of(engine), &f);
  EXPECT_EQ(f.BuildList(), (std::vector<std::string>{"boot", "level001", "level002"}));
  // An index is the position in the list counted from 0, so boot is 0 and level002 is 2.
  EXPECT_EQ(engine.BuildIndexOf("level002"), 2);
  ASSERT_TRUE(engine.LoadSceneNow("level001").ok());
  EXPECT_EQ(engine.GetActiveScene().buildIndex, 1);
}

// Reads the project's real content folder, not a temporary one, so adding or removing a level
// means changing the numbers below.
TEST(ContentBuildList, ListsBootThenEveryLevel) {
  const char* src = std::getenv("RF_SOURCE_DIR");
  // Without the variable the path is relative to the working directory, so the test must then be
  // run from the folder that holds content.
  auto files = SceneFiles::Open(std::string(src ? src : ".") + "/content");
  ASSERT_TRUE(files.ok()) << files.error();
  auto list = (*files)->BuildList();
  // boot and 51 levels make 52. Must end the test on a mismatch, because the loop below reads up
  // to list[51].
  ASSERT_EQ(list.size(), 52u);
  EXPECT_EQ(list.front(), "boot");
  // boot takes index 0, so each level's number equals its index.
  for (int i = 1; i <= 51; ++i) {
    char want[16];
    // Pads the number to three digits, so 7 gives "level007"; that is eight characters and a
    // terminator, well within the buffer.
    std::snprintf(want, sizeof want, "level%03d", i);
    EXPECT_EQ(list[i], want);
  }
  // Every level is built from its own file.
  for (const char* name : {"level004", "level031", "level051"})
    EXPECT_EQ((*files)->ScenePath(name),
              std::string(src ? src : ".") + "/content/scenes/" + name + ".json");
}

}  // namespace
