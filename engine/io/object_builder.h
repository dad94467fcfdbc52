// Turns scene and prefab documents into staged objects, in two passes: first
// every object and component of the file (prefab instances included), then
// every field, so a reference may point anywhere in its file. Every fault is
// reported to the Diagnostics and building goes on, so one pass finds them all.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/io/diagnostics.h"
#include "engine/io/file_scope.h"
#include "engine/io/json_file.h"

namespace rf::io {

// The most objects one build (a scene, or a prefab brought to life) may make;
// the levels have about a hundred. A build that passes it stops at once.
inline constexpr size_t kMaxObjectsPerBuild = 20000;
// How deep objects may nest, prefab instances included (the levels go about
// ten deep); deeper trees would exhaust the stack of whatever walks them.
inline constexpr size_t kMaxObjectDepth = 1000;

class ObjectBuilder {
 public:
  ObjectBuilder(Engine& e, PrefabCache& prefabs, Diagnostics& d)
      : e_(e), prefabs_(prefabs), d_(d) {}

  // {"objects": [...]}: the scene's objects as roots. The engine must be staging.
  void BuildScene(JsonView doc, Where file);
  // One prefab as a root; null when it cannot be built at all.
  GameObject* BuildPrefab(const std::string& name);
  // The second pass: sets the fields of everything built so far.
  void ApplyFields();

 private:
  struct PendingFields {
    Component* comp;
    const TypeInfo* type;  // the component's own registered type
    JsonView fields;
    Where at;
    const FileScope* scope;  // where its references are looked up
  };

  GameObject* NewObject(std::string name, Transform* parent, Where at);
  void StopBuilding(Where at, const std::string& why);
  GameObject* BuildObject(JsonView obj, Where at, Transform* parent, FileScope& scope);
  GameObject* BuildInstance(JsonView inst, Where at, Transform* parent, FileScope& scope);
  GameObject* InstancePrefab(std::string_view name, Where site, Transform* parent);
  void ApplyOverrides(GameObject& root, std::string_view prefab, const std::string& rootName,
                      JsonView overrides, Where at, FileScope& scope);
  void ApplyOverride(GameObject& target, const std::string& targetName, JsonView ov, Where at,
                     FileScope& scope);
  void AddComponentEntry(GameObject& go, JsonView entry, Where at, FileScope& scope);
  void QueueFields(Component& c, JsonView fields, Where at, const FileScope& scope);
  const TypeInfo* ComponentType(JsonView type, Where at);
  void ApplyFlags(GameObject& go, JsonView obj, Where at);  // tag, layer, active
  void ApplyTransform(Transform& t, JsonView tr, Where at);
  bool ReadNumbers(JsonView v, float* out, size_t minCount, size_t maxCount, const char* shape,
                   Where at);
  bool ReadName(JsonView v, Where at, std::string& out);
  void CheckKeys(JsonView map, Where at, const std::vector<std::string_view>& allowed,
                 const char* what);
  void FieldError(Where at, const std::string& message);

  Engine& e_;
  PrefabCache& prefabs_;
  Diagnostics& d_;
  std::deque<FileScope> scopes_;  // stable addresses: pending fields point at them
  std::vector<PendingFields> pending_;
  std::vector<std::string> prefabStack_;  // the prefabs being built, outermost first
  std::vector<Where> instanceSites_;      // where each of them is instanced
  size_t objectsBuilt_ = 0;
  bool tooMany_ = false;  // past kMaxObjectsPerBuild or kMaxObjectDepth: nothing more is built
};

}  // namespace rf::io
