// What a reference written in one file can reach: the file's roots (a scene's
// top-level objects, or a prefab's root) under the names that file gives them,
// then children by name. Sibling names may repeat; a path that passes through
// a repeated name is ambiguous and rejected.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/result.h"

namespace rf {
class Engine;
}

namespace rf::io {

struct FileScope {
  struct Root {
    std::string name;  // as the file names it (a prefab root keeps its name inside its file)
    GameObject* go;
  };
  std::string label;  // "this scene", "prefab 'crate'"
  bool prefab = false;
  std::vector<Root> roots;

  // Root look-up by name once the roots are all there: the first with that name
  // and how many share it.
  void IndexRoots();
  struct Named {
    const Root* first;
    int count;
  };
  std::unordered_map<std::string_view, Named> byName;
};

// "Root/child/grandchild" from a root of the scope.
Result<GameObject*> FindInScope(const FileScope& scope, std::string_view path);
// "child/grandchild" below `from`; the empty path is `from` itself. Errors name
// the step that failed, relative to `fromName`.
Result<GameObject*> FindBelow(GameObject& from, std::string_view fromName, std::string_view path);

class ScopeResolver : public RefResolver {
 public:
  explicit ScopeResolver(Engine& e) : engine_(e) {}
  void SetScope(const FileScope* scope) { scope_ = scope; }
  Result<GameObject*> FindObject(const std::string& path) override;
  Result<Asset*> FindAsset(const std::string& path) override;

 private:
  Engine& engine_;
  const FileScope* scope_ = nullptr;
};

}  // namespace rf::io
