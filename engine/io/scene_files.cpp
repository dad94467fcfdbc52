/*
 * Turns the JSON files of a content folder into engine objects, building them in the engine's
 * staging area so that a failed build can be thrown away whole. Open reads the build list first
 * and makes the object only when that list is good. Build and CheckScene share BuildScene, while
 * InstantiatePrefab drives the object builder itself. Build expects the engine to have begun
 * staging; the other two begin and end it themselves and refuse to run inside another build. They
 * all draw on one cache of parsed prefabs, and errors gather in a Diagnostics that the caller
 * judges at the end.
 */
#include "engine/io/scene_files.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <set>

#include "engine/io/diagnostics.h"
#include "engine/io/json_file.h"
#include "engine/io/object_builder.h"

namespace rf {

namespace {

// The name becomes part of a path in ScenePath, so separators and the dot names are refused to
// keep the file directly under scenes/: "boot" passes, "ui/boot" does not.
bool GoodSceneName(std::string_view n) {
  return !n.empty() && n.find('/') == std::string_view::npos &&
         n.find('\\') == std::string_view::npos && n != "." && n != "..";
}

// {"scenes": [NAME, ...]}: every name once, each a plain file name.
Result<std::vector<std::string>> ReadBuildList(const std::string& path) {
  io::LoadedFile file = io::LoadJsonFile(path);
  if (!file.doc) return Error{file.error};
  io::Diagnostics d;
  io::Where at = d.File(path);
  io::JsonView doc = file.doc->root();
  io::JsonView scenes = doc.isMap() ? doc.find("scenes") : io::JsonView();
  if (!scenes) return Error{path + ": expected {\"scenes\": [\"boot\", ...]}"};
  // The root is known to be a map here, since "scenes" is only looked up in one. From here on
  // errors are collected instead of returned, so one run can report several.
  for (size_t i = 0; i < doc.size(); ++i)
    if (doc.keyAt(i) != "scenes")
      d.Error(d.Key(at, doc.keyAt(i)), "unknown key; the build list has only \"scenes\"");
  std::vector<std::string> out;
  std::set<std::string, std::less<>> seen;
  io::Where listAt = d.Key(at, "scenes");
  if (!scenes.isList()) d.Error(listAt, "expected a list of scene names, got " + scenes.Describe());
  // The list test is repeated in the condition so that a value of the wrong type gives its one
  // error above and no entries are read from it.
  for (size_t i = 0; scenes.isList() && i < scenes.size(); ++i) {
    io::JsonView s = scenes[i];
    io::Where w = d.Index(listAt, i);
    if (!s.isText())
      d.Error(w, "expected a scene name (text), got " + s.Describe());
    else if (!GoodSceneName(s.text()))
      d.Error(w, "bad scene name '" + std::string(s.text()) +
                     "' (a file name under scenes/, without .json)");
    else if (!seen.emplace(s.text()).second)
      d.Error(w, "scene '" + std::string(s.text()) + "' is listed twice");
    else
      out.emplace_back(s.text());
  }
  // One bad entry rejects the whole list, because leaving it out would shift the build index of
  // the scenes after it.
  if (!d.ok()) return Error{d.Summary()};
  return out;
}

}  // namespace

// Members are initialised in the order the class declares them, so contentDir_ is already filled
// when the prefab path is made from it.
SceneFiles::SceneFiles(std::string contentDir, std::vector<std::string> buildList)
    : contentDir_(std::move(contentDir)),
      buildList_(std::move(buildList)),
      prefabs_(std::make_unique<io::PrefabCache>(contentDir_ + "/prefabs")) {}

// Defined here because the header only forward-declares PrefabCache, and the unique_ptr needs the
// complete type to delete it.
SceneFiles::~SceneFiles() = default;

Result<std::unique_ptr<SceneFiles>> SceneFiles::Open(std::string contentDir) {
  auto list = ReadBuildList(contentDir + "/scenes/build.json");
  if (!list) return Error{list.error()};
  // The constructor is private, which rules out make_unique.
  return std::unique_ptr<SceneFiles>(new SceneFiles(std::move(contentDir), std::move(*list)));
}

SceneFiles* SceneFiles::Of(Engine& engine) {
  return dynamic_cast<SceneFiles*>(engine.sceneSource());
}

// Destroys the old cache, which builders are given by reference, so call this between builds and
// not during one.
void SceneFiles::ForgetParsedPrefabs() {
  prefabs_ = std::make_unique<io::PrefabCache>(contentDir_ + "/prefabs");
}

std::string SceneFiles::ScenePath(const std::string& name) const {
  return contentDir_ + "/scenes/" + name + ".json";
}

// Returns nothing: success or failure is read from d. Errors raised before the file is open carry
// -1 as their place.
void SceneFiles::BuildScene(Engine& engine, const std::string& name, io::Diagnostics& d) {
  if (!GoodSceneName(name))
    return d.Error(-1, "bad scene name '" + name + "' (a file name under scenes/, without .json)");
  io::LoadedFile file = io::LoadJsonFile(ScenePath(name));
  if (!file.doc) return d.Error(-1, file.error);
  io::ObjectBuilder builder(engine, *prefabs_, d);
  builder.BuildScene(file.doc->root(), d.File(file.path));
  builder.ApplyFields();
}

Status SceneFiles::Build(Engine& engine, const std::string& name) {
  assert(engine.staging() && "the engine stages a scene build");
  // Names let in by AllowOutsideBuildList are not checked for form here; BuildScene does that
  // before it touches the disk.
  if (std::find(buildList_.begin(), buildList_.end(), name) == buildList_.end() &&
      !allowed_.count(name))
    return Error{"no scene '" + name + "' in the build list " + contentDir_ + "/scenes/build.json"};
  io::Diagnostics d;
  BuildScene(engine, name, d);
  // On failure the half-built objects stay staged, and discarding them is left to the engine.
  if (!d.ok()) return Error{d.Summary()};
  return {};
}

std::vector<std::string> SceneFiles::CheckScene(Engine& engine, const std::string& name) {
  if (engine.staging()) return {"cannot check scene '" + name + "' while another build is staged"};
  io::Diagnostics d;
  // The staged objects are discarded whether or not the build went well; only the error texts in d
  // outlive the check.
  engine.BeginStaging();
  BuildScene(engine, name, d);
  engine.DiscardStaged();
  return d.errors();
}

Result<GameObject*> SceneFiles::InstantiatePrefab(Engine& engine, const std::string& prefabName,
                                                  Transform* parent) {
  if (engine.staging())
    return Error{"cannot instantiate prefab '" + prefabName + "' while a build is staged"};
  io::Diagnostics d;
  engine.BeginStaging();
  io::ObjectBuilder builder(engine, *prefabs_, d);
  GameObject* root = builder.BuildPrefab(prefabName);
  builder.ApplyFields();
  // A null root without any error is a failure too, and gets its own message because the summary
  // would have nothing to report.
  if (!d.ok() || !root) {
    engine.DiscardStaged();
    return Error{d.ok() ? "prefab '" + prefabName + "' built nothing" : d.Summary()};
  }
  // Renamed before the commit, so code that wakes there already sees the clone's name.
  root->name += "(Clone)";
  SceneId scene = parent ? parent->gameObject().scene() : engine.GetActiveScene().id;
  if (!parent) {
    engine.CommitStaged(scene);
    return root;
  }
  // Commit wakes staged roots only, so the root is committed parked (inactive),
  // then put under the parent and given back its own flag: it wakes only if the
  // parent is active in hierarchy.
  bool active = root->activeSelf();
  root->SetActive(false);
  engine.CommitStaged(scene);
  root->transform().SetParent(parent, false);
  root->SetActive(active);
  return root;
}

}  // namespace rf
