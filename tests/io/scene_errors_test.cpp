// Bad content files and every message each one gets from CheckScene.
#include <gtest/gtest.h>

#include "engine/io/object_builder.h"
#include "tests/io/probes.h"

using rf::iotest::SceneTest;

namespace {

// One row of the table below: a scene, the prefab files it may use, and the full list of messages
// the check must give. The texts are raw file contents, so a row can hold anything from broken
// JSON to a well-formed scene whose only fault is a reference.
struct BadScene {
  const char* what;
  std::string scene;                                         // scenes/s.json
  // Each pair becomes prefabs/<name>.json before the check runs. A prefab the scene names but this
  // list leaves out is a missing file, which is how the 'nope' row gets its "cannot open" message.
  std::vector<std::pair<std::string, std::string>> prefabs;  // name, file text
  // Compared as a whole vector, so number, order and wording all count. Order is not just text
  // order: for r.json the unknown key "extra" is expected before the bad "root", although "root"
  // is written first.
  std::vector<std::string> errors;
};

// Start of messages that are located in the scene file; faults inside a prefab carry that prefab's
// own path instead. It must stay above kBadScenes: both are set up at run time, in the order they
// are defined in this file, and the table's rows are built by adding to this string.
const std::string F = "content/scenes/s.json: ";

// Puts the given text in as the "fields" of a single Probe on a single object, so a fault in field
// speed is reported at /objects/0/components/0/fields/speed. The text is pasted in without
// escaping and has to be a complete JSON object, braces included.
std::string WithProbe(const std::string& fields) {
  return R"({"objects": [{"name": "a", "components": [{"type": "Probe", "fields": )" + fields +
         "}]}]}";
}

// Syntax errors and duplicate keys are located by line and column, both from 1: in the duplicate
// row column 28 is the opening quote of the second "name". Other faults are located by a JSON
// pointer with indexes from 0. In a pointer '~' becomes "~0" and '/' becomes "~1", so the override
// path lid/knob~1 reads lid~1knob~01, and the empty path, the prefab's root, leaves a double
// slash. The scale 1e39 is past the largest float, about 3.4e38, hence "finite". A cycle is
// reported where it closes: a uses b, b uses a, so the message sits in b.json.
const std::vector<BadScene> kBadScenes = {
    {"syntax error, with line and column",
     "{\"objects\": [\n  {\"name\": \"a\",}\n]}",
     {},
     {F + "line 2, column 16: expected a key in double quotes, found '}' (an object cannot end "
          "with ',')"}},
    {"duplicate key",
     R"({"objects": [{"name": "a", "name": "b"}]})",
     {},
     {F + "line 1, column 28: duplicate key \"name\""}},
    {"top level is not an object",
     "[]",
     {},
     {F + "expected a scene {\"objects\": [...]}, got a list of 0"}},
    {"no objects list",
     R"({"objcts": []})",
     {},
     {F + "/objcts: unknown key 'objcts' (did you mean 'objects'?); a scene has objects",
      F + "missing \"objects\" (a list of objects)"}},
    {"entries that are not objects",
     R"({"objects": [3, "x", null]})",
     {},
     {F + "/objects/0: expected an object ({\"name\": ...} or {\"prefab\": ...}), got a number",
      F + "/objects/1: expected an object ({\"name\": ...} or {\"prefab\": ...}), got a text",
      F + "/objects/2: expected an object ({\"name\": ...} or {\"prefab\": ...}), got null"}},
    {"names",
     R"({"objects": [{"tag": "x"}, {"name": 5}, {"name": "a/b"}, {"name": ""}]})",
     {},
     {F + "/objects/0: missing \"name\" (every object needs one)",
      F + "/objects/1/name: expected a name (text), got a number",
      F + "/objects/2/name: a name cannot contain '/' (references use it between names)",
      F + "/objects/3/name: a name cannot be empty"}},
    {"object keys, tag, layer, active",
     R"({"objects": [{"name": "a", "compnents": [], "tag": 5, "layer": 40, "active": "yes"},
                     {"name": "b", "layer": 2.5, "children": {}}]})",
     {},
     {F + "/objects/0/compnents: unknown key 'compnents' (did you mean 'components'?); an object "
          "has name, tag, layer, active, transform, components and children",
      F + "/objects/0/tag: expected a tag (text), got a number",
      F + "/objects/0/layer: expected a layer, a whole number 0 to 31, got 40",
      F + "/objects/0/active: expected true or false, got a text",
      F + "/objects/1/layer: expected a layer, a whole number 0 to 31, got 2.5",
      F + "/objects/1/children: expected a list of objects, got an object"}},
    {"transforms",
     R"({"objects": [{"name": "a", "transform": {"postion": [1, 2, 3], "position": [1, 2],
                                               "rotation": "up", "scale": [1e39, 1, 1]}},
                     {"name": "b", "transform": [0, 0, 0]}]})",
     {},
     {F + "/objects/0/transform/postion: unknown key 'postion' (did you mean 'position'?); a "
          "transform has position, rotation and scale",
      F + "/objects/0/transform/position: expected [x, y, z], got a list of 2",
      F + "/objects/0/transform/rotation: expected Euler degrees [x, y, z] or a quaternion [x, y, "
          "z, w], got a text",
      F + "/objects/0/transform/scale: expected finite numbers",
      F + "/objects/1/transform: expected {\"position\": [x, y, z], \"rotation\": [x, y, z], "
          "\"scale\": [x, y, z]}, got a list of 3"}},
    {"component entries",
     R"({"objects": [{"name": "a", "components": [
         {"type": "Prob"}, {"type": "Transform"}, {"fields": {}}, "Probe",
         {"type": "Ballast", "enabled": false}, {"type": "Probe", "enabled": 1},
         {"type": "Probe", "fields": [1]}, {"type": "Probe", "feilds": {}}, {"type": "Component"}]}]})",
     {},
     {F + "/objects/0/components/0/type: unknown component type 'Prob' (did you mean 'Probe'?)",
      F + "/objects/0/components/1/type: every object has its Transform; set it with "
          "\"transform\", not as a component",
      F + "/objects/0/components/2: missing \"type\" (the component's registered name)",
      F + "/objects/0/components/3: expected a component {\"type\": ..., \"fields\": {...}}, got "
          "a text",
      F + "/objects/0/components/4/enabled: Ballast is not a behaviour, so it cannot be disabled",
      F + "/objects/0/components/5/enabled: expected true or false, got a number",
      F + "/objects/0/components/6/fields: expected an object of field names to values, got a "
          "list of 1",
      F + "/objects/0/components/7/feilds: unknown key 'feilds' (did you mean 'fields'?); a "
          "component has type, fields and enabled",
      F + "/objects/0/components/8/type: 'Component' cannot be added to an object (abstract, or "
          "class-level fields only)"}},
    {"field names and value types",
     R"({"objects": [{"name": "a", "components": [
         {"type": "Probe", "fields": {"sped": 1, "zzz": 1, "speed": "fast", "count": 1.5,
             "weights": [1, "x"], "axis": [1, 2], "tint": "red", "flag": "no"}},
         {"type": "Buddy", "fields": {"zzz": 1, "doubled": 4}}]}]})",
     {},
     {F + "/objects/0/components/0/fields/sped: Probe has no field 'sped' (did you mean 'speed'?)",
      F + "/objects/0/components/0/fields/zzz: Probe has no field 'zzz' (it has enabled, speed, "
          "count, flag, id, axis, tint, weights, target, buddy and paint)",
      F + "/objects/0/components/0/fields/speed: expected a number, got a text",
      F + "/objects/0/components/0/fields/count: expected a whole number, got a number",
      F + "/objects/0/components/0/fields/weights/1: expected a number, got a text",
      F + "/objects/0/components/0/fields/axis: expected [x, y, z], got a list of 2",
      F + "/objects/0/components/0/fields/tint: expected [r, g, b] or [r, g, b, a], got a text",
      F + "/objects/0/components/0/fields/flag: expected true or false, got a text",
      F + "/objects/0/components/1/fields/zzz: Buddy has no field 'zzz' (it has enabled, value "
          "and probe)",
      F + "/objects/0/components/1/fields/doubled: Buddy.doubled is read-only"}},
    {"references and assets",
     R"({"objects": [
         {"name": "A", "children": [{"name": "kid"}], "components": [{"type": "Probe", "fields":
             {"target": {"ref": "Nope"}, "buddy": {"ref": "A"}, "paint": {"asset": "tints/missing"}}}]},
         {"name": "B", "components": [{"type": "Probe", "fields":
             {"target": {"ref": "A/kid/x"}, "buddy": "A", "paint": {"asset": "colours/red"}}}]},
         {"name": "C", "components": [{"type": "Probe", "fields":
             {"buddy": {"ref": "A", "component": "Probe"}, "target": {"ref": ""}}}]}]})",
     {},
     {F + "/objects/0/components/0/fields/target: cannot find 'Nope' in this scene: no top-level "
          "object 'Nope'",
      F + "/objects/0/components/0/fields/buddy: object 'A' has no component of the field's type",
      F + "/objects/0/components/0/fields/paint: no tint file for 'tints/missing'",
      F + "/objects/1/components/0/fields/target: cannot find 'A/kid/x' in this scene: 'A/kid' "
          "has no child 'x'",
      F + "/objects/1/components/0/fields/buddy: expected {\"ref\": \"...\"} or null, got a text",
      F + "/objects/1/components/0/fields/paint: no asset 'colours/red' (nothing loads assets of "
          "kind 'colours')",
      F + "/objects/2/components/0/fields/buddy: object 'A' has no component Probe of the "
          "field's type",
      F + "/objects/2/components/0/fields/target: cannot find '' in this scene: an empty path "
          "names no object"}},
    {"references through repeated names",
     R"({"objects": [
         {"name": "Level", "children": [{"name": "Cube"}, {"name": "Cube"}]},
         {"name": "Twin"}, {"name": "Twin"},
         {"name": "P", "components": [{"type": "Probe", "fields": {"target": {"ref": "Level/Cube"}}},
                                      {"type": "Probe", "fields": {"target": {"ref": "Twin"}}}]}]})",
     {},
     {F + "/objects/3/components/0/fields/target: cannot find 'Level/Cube' in this scene: 'Level' "
          "has 2 children named 'Cube', so the path is ambiguous",
      F + "/objects/3/components/1/fields/target: cannot find 'Twin' in this scene: 2 top-level "
          "objects are named 'Twin', so the path is ambiguous"}},
    {"missing and misnamed prefabs",
     R"({"objects": [{"prefab": "nope"}, {"prefab": 3, "name": "x"}, {"prefab": "../etc"}]})",
     {},
     {F + "/objects/0/prefab: no prefab 'nope' (content/prefabs/nope.json: cannot open: No such "
          "file or directory)",
      F + "/objects/1/prefab: expected a prefab name (text), got a number",
      F + "/objects/2/prefab: bad prefab name '../etc' (a path under prefabs/, without .json)"}},
    {"prefab cycles",
     R"({"objects": [{"prefab": "a"}, {"prefab": "c"}]})",
     {{"a", R"({"root": {"name": "A", "children": [{"prefab": "b"}]}})"},
      {"b", R"({"root": {"name": "B", "children": [{"prefab": "a"}]}})"},
      {"c", R"({"root": {"prefab": "c"}})"}},
     {"content/prefabs/b.json: /root/children/0/prefab: prefab cycle: a -> b -> a",
      "content/prefabs/c.json: /root/prefab: prefab cycle: c -> c"}},
    {"a broken prefab is reported once, however often it is used",
     R"({"objects": [{"prefab": "p"}, {"prefab": "p"}, {"prefab": "q"}, {"prefab": "q"}]})",
     {{"p", R"({"root": {"name": "P",}})"},
      {"q",
       R"({"root": {"name": "Q", "components": [{"type": "Probe", "fields": {"speed": "x"}}]}})"}},
     {"content/prefabs/p.json: line 1, column 23: expected a key in double quotes, found '}' (an "
      "object cannot end with ',')",
      "content/prefabs/q.json: /root/components/0/fields/speed: expected a number, got a text"}},
    {"prefab file shapes",
     R"({"objects": [{"prefab": "r"}, {"prefab": "s"}, {"prefab": "t"}]})",
     {{"r", R"({"root": 1, "extra": 0})"}, {"s", "[]"}, {"t", "{}"}},
     {"content/prefabs/r.json: /extra: unknown key 'extra'; a prefab has root",
      "content/prefabs/r.json: /root: expected an object ({\"name\": ...} or {\"prefab\": ...}), "
      "got a number",
      "content/prefabs/s.json: expected a prefab {\"root\": {...}}, got a list of 0",
      "content/prefabs/t.json: missing \"root\" (the prefab's top object)"}},
    {"references inside a prefab stay inside it",
     R"({"objects": [{"name": "Level"}, {"prefab": "pr"}]})",
     {{"pr",
       R"({"root": {"name": "R", "components": [{"type": "Probe", "fields": {"target": {"ref": "Level"}}}]}})"}},
     {"content/prefabs/pr.json: /root/components/0/fields/target: cannot find 'Level' in prefab "
      "'pr': its root is 'R'"}},
    {"overrides",
     R"({"objects": [
         {"prefab": "crate", "components": [], "overrides": {
             "lidd": {}, "w": {},
             "lid": {"colour": 1, "components": {"Probe": {"speed": 1}, "Zzz": {}}},
             "": {"components": {"Probe": 5}, "addComponents": {}}}},
         {"prefab": "crate", "overrides": []},
         {"prefab": "crate", "overrides": {"": {"components": {"Probe": {"sped": 1}},
                                                "addComponents": [{"type": "Buddy", "fields": {"value": "x"}}]}}}]})",
     {{"crate", R"({"root": {"name": "Crate", "components": [{"type": "Probe"}],
                            "children": [{"name": "lid"}, {"name": "w"}, {"name": "w"}]}})"}},
     {F + "/objects/0/components: unknown key 'components'; a prefab instance has prefab, name, "
          "transform, active and overrides",
      F + "/objects/0/overrides/lidd: prefab 'crate' has no object 'lidd': 'Crate' has no child "
          "'lidd'",
      F + "/objects/0/overrides/w: prefab 'crate' has no object 'w': 'Crate' has 2 children named "
          "'w', so the path is ambiguous",
      F + "/objects/0/overrides/lid/colour: unknown key 'colour'; an override has active, tag, "
          "layer, transform, components and addComponents",
      F + "/objects/0/overrides/lid/components/Probe: 'Crate/lid' has no Probe component to "
          "override",
      F + "/objects/0/overrides/lid/components/Zzz: unknown component type 'Zzz'",
      F + "/objects/0/overrides//components/Probe: expected an object of field names to values, "
          "got a number",
      F + "/objects/0/overrides//addComponents: expected a list of components, got an object",
      F + "/objects/1/overrides: expected an object of paths inside the prefab to changes, got a "
          "list of 0",
      F + "/objects/2/overrides//components/Probe/sped: Probe has no field 'sped' (did you mean "
          "'speed'?)",
      F + "/objects/2/overrides//addComponents/0/fields/value: expected a whole number, got a "
          "text"}},
    {"override paths are JSON-pointer escaped",
     R"({"objects": [{"prefab": "crate", "overrides": {"lid/knob~1": {}}}]})",
     {{"crate", R"({"root": {"name": "Crate", "children": [{"name": "lid"}]}})"}},
     {F + "/objects/0/overrides/lid~1knob~01: prefab 'crate' has no object 'lid/knob~1': "
          "'Crate/lid' has no child 'knob~1'"}},
};

// Runs the rows one after another with EXPECT, not ASSERT, so one wrong message does not hide the
// results of the rows after it.
TEST(SceneErrors, EveryBadInputGetsItsMessages) {
  for (const BadScene& c : kBadScenes) {
    // The expectations below sit on the same source lines for every row, so without this label a
    // failure would not tell which row it came from.
    SCOPED_TRACE(c.what);
    // Made anew for each row, so each check starts with its own engine. Two rows define a prefab
    // "crate" with different children, and each must see its own.
    SceneTest t;
    // The prefab files have to be on disk before Check, which follows the scene's prefab names to
    // them.
    for (auto& [name, text] : c.prefabs) t.dir.Write("prefabs/" + name + ".json", text);
    EXPECT_EQ(t.Check(c.scene), c.errors);
    EXPECT_EQ(t.engine.objectCount(), 0u) << "a check leaves nothing behind";
  }
}

// Loading returns a single Status where the check returns a list, so the load error is the first
// message plus a count of the others. The same text must also be kept as the engine's last load
// error.
TEST(SceneErrors, BuildGivesTheFirstErrorAndCountsTheRest) {
  SceneTest t;
  // Three fields of the wrong type in one component: a text for speed, a text for count, a number
  // for flag. The first is spelled out and the other two become "(and 2 more errors)".
  t.dir.Write("scenes/s.json", WithProbe(R"({"speed": "fast", "count": "x", "flag": 3})"));
  t.Open({"s"});
  rf::Status s = t.engine.LoadSceneNow("s");
  ASSERT_FALSE(s.ok());
  // Short puts the path into the content/... form that the expected texts use, so the test does
  // not depend on where the content folder really is.
  EXPECT_EQ(t.dir.Short(s.error()),
            F + "/objects/0/components/0/fields/speed: expected a number, got a text (and 2 more "
                "errors)");
  EXPECT_EQ(t.engine.objectCount(), 0u);
  EXPECT_EQ(t.dir.Short(t.engine.lastLoadError()), t.dir.Short(s.error()));
}

// A load that fails must not disturb the active scene. The good scene is loaded first because
// there has to be something to lose.
TEST(SceneErrors, FailedLoadKeepsTheSceneThatWasThere) {
  SceneTest t;
  t.dir.Write("scenes/good.json", R"({"objects": [{"name": "Keep"}]})");
  // This file is sound JSON with a known component and field; its one fault is a reference to an
  // object that does not exist. The failure therefore comes from resolving names, not from
  // parsing.
  t.dir.Write("scenes/bad.json", WithProbe(R"({"target": {"ref": "Gone"}})"));
  t.Open({"good", "bad"});
  ASSERT_TRUE(t.engine.LoadSceneNow("good").ok());
  EXPECT_FALSE(t.engine.LoadSceneNow("bad").ok());
  EXPECT_EQ(t.engine.GetActiveScene().name, "good");
  // Exactly one object tells both mistakes apart: 0 would mean that Keep was removed for the
  // failed load, 2 that the object "a" of the bad scene stayed behind next to it.
  EXPECT_EQ(t.engine.objectCount(), 1u);
  EXPECT_NE(t.engine.FindPath("Keep"), nullptr);
}

// Loading and checking differ in which names they accept: a load is held to the build list, while
// a check reads any file under scenes/. Both still have to report a name they cannot use.
TEST(SceneErrors, ScenesOutsideTheBuildListAndMissingFiles) {
  SceneTest t;
  t.dir.Write("scenes/extra.json", R"({"objects": []})");
  // The list given to Open is the build list. "extra" is on disk but not in it, so the load below
  // is refused for its name and not for its contents.
  t.Open({"s"});
  rf::Status s = t.engine.LoadSceneNow("extra");
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(t.dir.Short(s.error()), "no scene 'extra' in the build list content/scenes/build.json");
  EXPECT_TRUE(t.files->CheckScene(t.engine, "extra").empty()) << "the checker takes any file";
  // The end of this message is the system's own text for a missing file, so the expectation relies
  // on the POSIX wording.
  EXPECT_EQ(
      t.dir.Short(t.files->CheckScene(t.engine, "gone")),
      std::vector<std::string>{"content/scenes/gone.json: cannot open: No such file or directory"});
  // The name is turned down for its form, before any file is involved. The message therefore holds
  // no path, and needs no Short.
  EXPECT_EQ(
      t.files->CheckScene(t.engine, "../x"),
      std::vector<std::string>{"bad scene name '../x' (a file name under scenes/, without .json)"});
}

// Prefab pNN instances pNN+1 twice: 2^21 objects from 21 small files.
void WriteDoublingChain(const rf::iotest::ContentDir& dir, int files) {
  // Pads to two digits, so name(3) is "p03" and name(12) is "p12". The expected chain texts in the
  // test below are padded in the same way and must change together with this.
  auto name = [](int i) { return std::string(i < 10 ? "p0" : "p") + std::to_string(i); };
  for (int i = 0; i < files; ++i) {
    // The last file gets no children, which ends the chain; an instance there would name a file
    // that is never written.
    std::string kids = i + 1 < files ? R"({"prefab": ")" + name(i + 1) + R"("})" : "";
    // The right side is put together before it is appended, so the text X becomes "X, X": two
    // instances of the next file. With 21 files that makes 1 + 2 + 4 + ... + 2^20 = 2,097,151
    // objects.
    if (!kids.empty()) kids += ", " + kids;
    dir.Write("prefabs/" + name(i) + ".json",
              R"({"root": {"name": "n", "children": [)" + kids + "]}}");
  }
}

// {"objects": [{"prefab": "row"} x n]}, each row a root and 99 children.
std::string RowsOfHundred(const rf::iotest::ContentDir& dir, size_t n) {
  std::string kids, objects;
  // 99 children and the row's root make 100 objects, so n rows are 100 x n objects and a limit of
  // 20000 falls exactly between two rows.
  for (int i = 0; i < 99; ++i) kids += std::string(i ? ", " : "") + R"({"name": "k"})";
  // The file does not depend on n, so calling this again for the same folder with another n just
  // writes the same row again.
  dir.Write("prefabs/row.json", R"({"root": {"name": "Row", "children": [)" + kids + "]}}");
  for (size_t i = 0; i < n; ++i) objects += std::string(i ? ", " : "") + R"({"prefab": "row"})";
  return R"({"objects": [)" + objects + "]}";
}

// The build has to stop while it is still counting, long before the two million objects exist. It
// reports once: the second p00 in the scene adds no message, because nothing is built after the
// stop.
TEST(SceneErrors, ARunawayPrefabChainStopsAtTheObjectLimit) {
  SceneTest t;
  WriteDoublingChain(t.dir, 21);
  // The whole chain down to p20 is expected. Counting depth first, the 20001st object is one of
  // the p20 leaves, both with the extra Level object in front and, further down, without it.
  std::string chain = "p00";
  for (int i = 1; i < 21; ++i)
    chain += std::string(i < 10 ? " -> p0" : " -> p") + std::to_string(i);
  // Level takes index 0, so the error must name /objects/1. A scene build blames the entry in the
  // scene that began the chain, not the small prefab file where the count ran out.
  EXPECT_EQ(t.Check(R"({"objects": [{"name": "Level"}, {"prefab": "p00"}, {"prefab": "p00"}]})"),
            std::vector<std::string>{F +
                                     "/objects/1/prefab: more than 20000 objects, the most one "
                                     "scene may have; building stopped in the prefab chain " +
                                     chain});
  EXPECT_EQ(t.engine.objectCount(), 0u);

  // Instancing a prefab directly has no scene entry to blame, so the same limit is reported at the
  // place where it was hit: the root of p20.json.
  auto clone = t.files->InstantiatePrefab(t.engine, "p00");
  ASSERT_FALSE(clone.ok());
  EXPECT_EQ(t.dir.Short(clone.error()),
            "content/prefabs/p20.json: /root: more than 20000 objects, the most one scene may "
            "have; building stopped in the prefab chain " +
                chain);
  EXPECT_EQ(t.engine.objectCount(), 0u);
}

// Tests both sides of the limit, with prefabs and with plain objects: 20000 objects are accepted,
// and the next one stops the build.
TEST(SceneErrors, TheObjectLimitIsReachedNotPassed) {
  // The scenes and messages below have 20000 written into them. If the constant changes, compiling
  // stops here instead of the texts failing one by one.
  static_assert(rf::io::kMaxObjectsPerBuild == 20000);
  SceneTest t;
  // 200 x 100 = 20000 objects, exactly the limit, so no message is expected.
  EXPECT_EQ(t.Check(RowsOfHundred(t.dir, 200)), std::vector<std::string>{});
  // The first 200 rows use up the limit, so the root of the 201st row, index 200, is already one
  // too many.
  EXPECT_EQ(t.Check(RowsOfHundred(t.dir, 201)),
            std::vector<std::string>{F + "/objects/200/prefab: more than 20000 objects, the most "
                                         "one scene may have; building stopped in the prefab "
                                         "chain row"});
  std::string flat = R"({"objects": [)";
  // The <= is deliberate: it writes 20001 entries, the last with index 20000, which is the one
  // reported. No prefab is involved, so the message ends without a chain.
  for (size_t i = 0; i <= rf::io::kMaxObjectsPerBuild; ++i)
    flat += std::string(i ? ", " : "") + R"({"name": "o"})";
  EXPECT_EQ(t.Check(flat + "]}"),
            std::vector<std::string>{
                F + "/objects/20000: more than 20000 objects, the most one scene may have; "
                    "building stopped"});
}

// Prefab <prefix>NN is a line of 100 objects, the last instancing the next
// file: 100 x files deep.
std::string WriteDeepChain(const rf::iotest::ContentDir& dir, const std::string& prefix,
                           int files) {
  auto name = [&](int i) { return prefix + (i < 10 ? "0" : "") + std::to_string(i); };
  std::string chain;
  for (int i = 0; i < files; ++i) {
    // The innermost text of a file: an instance of the next file, or nothing in the last file,
    // whose deepest object then has an empty list of children.
    std::string tree = i + 1 < files ? R"({"prefab": ")" + name(i + 1) + R"("})" : "";
    // Builds from the inside out, each pass wrapping the tree in one more object. After 100 passes
    // the outermost object is the prefab's root, and the next file's root lies one level below the
    // 100th object.
    for (int level = 0; level < 100; ++level) tree = R"({"name": "n", "children": [)" + tree + "]}";
    dir.Write("prefabs/" + name(i) + ".json", R"({"root": )" + tree + "}");
    // Collects every file written, in the " -> " form of the messages. A build that stops early
    // names fewer, so the caller has to cut this text down.
    chain += (i ? " -> " : "") + name(i);
  }
  return chain;
}

// Each file is shallow enough; the tree they make together is not.
TEST(SceneErrors, ObjectsNestedPastTheDepthLimitStopTheBuild) {
  // The file counts below are chosen for this limit: at 100 objects per file, 10 files reach it
  // and an 11th passes it.
  static_assert(rf::io::kMaxObjectDepth == 1000);
  SceneTest t;
  WriteDeepChain(t.dir, "ok", 10);
  EXPECT_EQ(t.Check(R"({"objects": [{"prefab": "ok00"}]})"), std::vector<std::string>{})
      << "1000 deep is the limit, not past it";
  // d00 to d09 fill the depths 1 to 1000, so the root of d10 would be at 1001. d11 exists but is
  // not reached, and the expected chain is cut off before it.
  std::string chain = WriteDeepChain(t.dir, "d", 12);
  // About 1200 objects in all, far below the 20000 allowed, so only the depth can stop this build.
  EXPECT_EQ(t.Check(R"({"objects": [{"name": "Level"}, {"prefab": "d00"}]})"),
            std::vector<std::string>{F +
                                     "/objects/1/prefab: objects nested more than 1000 deep; "
                                     "building stopped in the prefab chain " +
                                     chain.substr(0, chain.find(" -> d11"))});
  EXPECT_EQ(t.engine.objectCount(), 0u);
}

// One build list and the exact message that opening the content folder must fail with. There is a
// single text, not a list, because further errors are only counted at its end.
struct BadList {
  const char* text;  // null: no build.json at all
  const char* error;
};

// The build list is read when the content is opened, so these cases need no engine and no scene
// files. In the cut-off list the text is 18 characters long, and column 19 is the place just after
// it. In the row with "x", the unknown key comes first; the 3 more are the number, the name with a
// slash and the repeated "boot".
TEST(SceneErrors, BadBuildLists) {
  const BadList cases[] = {
      {nullptr, "content/scenes/build.json: cannot open: No such file or directory"},
      {"{\"scenes\": [\"boot\"",
       "content/scenes/build.json: line 1, column 19: expected ',' or "
       "']' in a list, found the end of the file"},
      {"[\"boot\"]", "content/scenes/build.json: expected {\"scenes\": [\"boot\", ...]}"},
      {"{\"scenes\": \"boot\"}",
       "content/scenes/build.json: /scenes: expected a list of scene names, got a text"},
      {"{\"scenes\": [\"boot\", 1, \"a/b\", \"boot\"], \"x\": 0}",
       "content/scenes/build.json: /x: unknown key; the build list has only \"scenes\" "
       "(and 3 more errors)"},
      {"{\"scenes\": [\"a\"], \"standIns\": {\"b\": \"a\"}}",
       "content/scenes/build.json: /standIns: unknown key; the build list has only \"scenes\""},
  };
  for (const BadList& c : cases) {
    rf::iotest::ContentDir dir;
    // With a null text nothing is written, which gives the case of a missing list, unlike a list
    // that is there but empty.
    if (c.text) dir.Write("scenes/build.json", c.text);
    auto files = rf::SceneFiles::Open(dir.path());
    // ASSERT, because the next line reads the error, which exists only when opening failed. The
    // label needs its own null test, since a null char pointer must not be streamed.
    ASSERT_FALSE(files.ok()) << (c.text ? c.text : "(none)");
    EXPECT_EQ(dir.Short(files.error()), c.error);
  }
}

}  // namespace

// Broken in every way a byte can break it: never a crash, and a cut-off file
// is always an error.
TEST(SceneErrors, DamagedFilesNeverCrash) {
  // Uses many features at once: nested objects, a transform, lists, references with and without a
  // component, an asset, and a prefab with overrides. Damage at each position therefore lands in
  // many different parts of the reader.
  const std::string good = R"({"objects": [
    {"name": "A", "tag": "T", "layer": 1, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
     "components": [{"type": "Probe", "fields": {"speed": 1.5, "weights": [1, 2], "target": {"ref": "A/b"},
                     "buddy": {"ref": "C/k", "component": "Buddy"}, "paint": {"asset": "tints/x"}}}],
     "children": [{"name": "b"}]},
    {"prefab": "p", "name": "C", "overrides": {"k": {"components": {"Buddy": {"value": 2}}}}}]})";
  SceneTest t;
  // Written once and left whole; only the scene's text is damaged below.
  t.dir.Write(
      "prefabs/p.json",
      R"({"root": {"name": "P", "children": [{"name": "k", "components": [{"type": "Buddy"}]}]}})");
  // The undamaged scene must give no message. Otherwise the loop below would prove nothing, as
  // each cut text could be failing for a fault it already had.
  ASSERT_EQ(t.Check(good), std::vector<std::string>{});
  // Goes from the empty text up to one byte short of the whole. The last byte closes the outermost
  // object, so no shorter piece is complete JSON.
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(t.Check(good.substr(0, n)).empty()) << "cut after " << n << " bytes";
  // Quotes and brackets upset the structure, 0 and x change values and names, and 0xFF can never
  // occur in UTF-8. The zero byte is built with a length, because a string made from the literal
  // "\0" would be empty and would delete a byte instead of replacing it.
  const std::string bytes[] = {"\"", "{", "]", "0", "x", std::string(1, '\0'), "\xFF", "/"};
  for (size_t i = 0; i < good.size(); ++i)
    for (const std::string& b : bytes) {
      // A new copy each time, so exactly one byte differs from the good text and damage does not
      // add up.
      std::string damaged = good;
      damaged.replace(i, 1, b);
      // The result is ignored on purpose: some changes leave a valid scene, such as the tag "T"
      // turning into "x". Returning at all is what is tested.
      t.Check(damaged);
    }
  // Checked once after all the runs, so objects left by any of them would still show up here.
  EXPECT_EQ(t.engine.objectCount(), 0u);
}
