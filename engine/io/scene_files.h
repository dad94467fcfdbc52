// Scenes and prefabs from JSON files under a content folder:
//   scenes/build.json   {"scenes": ["boot", "level001", ...]}; build index = position
//   scenes/NAME.json    {"objects": [OBJECT, ...]}
//   prefabs/NAME.json   {"root": OBJECT}
// OBJECT is {"name", "tag", "layer", "active", "transform", "components",
// "children"} or a prefab instance {"prefab", "name", "transform", "active",
// "overrides"}. {"ref": "Root/child"} names an object of the same file (in a
// prefab, from its root), optionally with "component": TYPE; {"asset": PATH}
// a shared asset. Sibling names may repeat, but a reference or override path
// through a repeated name is an error.
//
// Errors read "FILE: /json/pointer: what was expected", syntax errors
// "FILE: line L, column C: ...". Build reports the first error and how many
// more there are; CheckScene lists them all. A build that passes
// io::kMaxObjectsPerBuild objects stops there and is rejected. Parsed prefabs
// are kept until ForgetParsedPrefabs.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace rf {

namespace io {
class Diagnostics;
class PrefabCache;
}  // namespace io

class SceneFiles : public SceneSource {
 public:
  // Reads CONTENTDIR/scenes/build.json; a missing or bad list is an error naming it.
  static Result<std::unique_ptr<SceneFiles>> Open(std::string contentDir);
  // The engine's scene source if it is a SceneFiles, else null.
  static SceneFiles* Of(Engine& engine);
  ~SceneFiles() override;

  std::vector<std::string> BuildList() const override { return buildList_; }
  // Builds a scene of the build list (or one let in below) as staged roots;
  // the engine stages before and commits or discards after.
  Status Build(Engine& engine, const std::string& name) override;
  // Lets Build take scenes/NAME.json though the build list does not name it
  // (a scene picked at launch, such as a sandbox); its build index stays -1.
  void AllowOutsideBuildList(const std::string& name) { allowed_.insert(name); }
  // Builds a prefab and brings it to life under `parent` (its scene) or as a
  // root of the active scene; the root is named "NAME(Clone)", as Instantiate does.
  Result<GameObject*> InstantiatePrefab(Engine& engine, const std::string& prefabName,
                                        Transform* parent = nullptr);
  // Every error of scenes/NAME.json (listed in the build or not), built into
  // staging and discarded; empty when the scene is good.
  std::vector<std::string> CheckScene(Engine& engine, const std::string& name);

  // The next build reads its prefab files from disk again (a hot reload).
  void ForgetParsedPrefabs();

  const std::string& contentDir() const { return contentDir_; }
  std::string ScenePath(const std::string& name) const;

 private:
  SceneFiles(std::string contentDir, std::vector<std::string> buildList);
  void BuildScene(Engine& engine, const std::string& name, io::Diagnostics& d);

  std::string contentDir_;
  std::vector<std::string> buildList_;
  std::set<std::string> allowed_;
  std::unique_ptr<io::PrefabCache> prefabs_;
};

}  // namespace rf
