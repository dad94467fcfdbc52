// Look-ups over the live objects: by name, path, tag, scene root.
#include "engine/core/engine.h"
#include "engine/core/engine_impl.h"

namespace rf {

Result<GameObject*> SceneRefResolver::FindObject(const std::string& path) {
  GameObject* go = engine_.FindPath(path);
  if (!go) return Error{"no object '" + path + "' in the loaded scenes"};
  return go;
}

std::vector<GameObject*> Engine::LiveObjects(bool includeInactive) const {
  std::vector<GameObject*> out;
  for (auto& go : impl_->objects)
    if (go && !go->staged_ && !go->destroyPending_ && (includeInactive || go->activeInHierarchy_))
      out.push_back(go.get());
  return out;
}

size_t Engine::objectCount() const { return LiveObjects(true).size(); }

bool Engine::Holds(const Component* c) const {
  if (!c) return false;
  for (auto& go : impl_->objects) {
    if (!go) continue;
    if (&go->transform_ == c) return true;
    for (auto& own : go->components_)
      if (own.get() == c) return true;
  }
  return false;
}

std::vector<GameObject*> Engine::SceneRoots(SceneId id) const {
  std::vector<GameObject*> out;
  for (auto& go : impl_->objects)
    if (go && !go->staged_ && !go->transform_.parent_ && go->scene_ == id) out.push_back(go.get());
  return out;
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* go = FindPath(nameOrPath);
    return go && go->activeInHierarchy_ ? go : nullptr;
  }
  for (GameObject* go : LiveObjects(false))
    if (go->name == nameOrPath) return go;
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (GameObject* go : LiveObjects(false))
    if (go->tag == tag) return go;
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* go : LiveObjects(false))
    if (go->tag == tag) out.push_back(go);
  return out;
}

GameObject* Engine::FindPath(std::string_view path) const {
  if (path.starts_with("name:")) {
    std::string_view name = path.substr(5);
    for (GameObject* go : LiveObjects(true))
      if (go->name == name) return go;
    return nullptr;
  }
  if (path.starts_with("type:")) {
    std::string type(path.substr(5));
    for (GameObject* go : LiveObjects(false))
      if (go->GetComponent(type)) return go;
    return nullptr;
  }
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
  for (auto& go : impl_->objects) {
    if (!go || go->staged_ || go->destroyPending_ || go->transform_.parent_ || go->name != rootName)
      continue;
    if (Transform* t = go->transform_.Find(rest)) return &t->gameObject();
  }
  return nullptr;
}

}  // namespace rf
