// Look-ups over the live objects: by name, path, tag, scene root.
#include "engine/core/engine.h"
#include "engine/core/engine_impl.h"

namespace rf {

// Turns a missing object into an error that names the path, so the caller has something to report.
Result<GameObject*> SceneRefResolver::FindObject(const std::string& path) {
  GameObject* go = engine_.FindPath(path);
  if (!go) return Error{"no object '" + path + "' in the loaded scenes"};
  return go;
}

// Keeps one list per type and rebuilds it when components have changed since. The lists cover
// inactive and staged objects too, so callers must filter. The reference points into the cache: a
// later call for the same type may refill the list.
const std::vector<Engine::TypedComponent>& Engine::ComponentsOfType(
    std::type_index type, void* (*cast)(Component*)) const {
  Impl::TypeList& list = impl_->byType[type];
  if (list.generation == impl_->componentGeneration) return list.found;
  list.generation = impl_->componentGeneration;
  list.found.clear();
  for (auto& go : impl_->objects) {
    // Destroyed objects leave null slots until the next compaction.
    if (!go) continue;
    // The transform is every object's first component.
    if (void* t = cast(&go->transform_)) list.found.push_back({&go->transform_, t});
    for (auto& c : go->components_)
      if (void* t = cast(c.get())) list.found.push_back({c.get(), t});
  }
  return list.found;
}

// One step of the counter makes every cached list stale; each is rebuilt when next asked for.
void Engine::ComponentsChanged() { ++impl_->componentGeneration; }

std::vector<GameObject*> Engine::LiveObjects(bool includeInactive) const {
  std::vector<GameObject*> out;
  for (auto& go : impl_->objects)
    if (IsLive(go.get(), includeInactive)) out.push_back(go.get());
  return out;
}

size_t Engine::objectCount() const {
  size_t n = 0;
  // Adds 1 for each live object, inactive ones included.
  for (auto& go : impl_->objects) n += IsLive(go.get(), true);
  return n;
}

// Compares addresses and does not read through c, so it can be asked about a pointer whose
// component may be gone.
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

// Unlike LiveObjects this does not test for a pending destroy, so roots already marked are still
// listed, as are inactive ones.
std::vector<GameObject*> Engine::SceneRoots(SceneId id) const {
  std::vector<GameObject*> out;
  for (auto& go : impl_->objects)
    if (go && !go->staged_ && !go->transform_.parent_ && go->scene_ == id) out.push_back(go.get());
  return out;
}

// With a slash the text is a path, otherwise a plain name. Both forms give active objects only,
// and a name shared by several gives the first in list order.
GameObject* Engine::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* go = FindPath(nameOrPath);
    return go && go->activeInHierarchy_ ? go : nullptr;
  }
  for (auto& go : impl_->objects)
    if (IsLive(go.get(), false) && go->name == nameOrPath) return go.get();
  return nullptr;
}

// The first active match in list order, or null.
GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (auto& go : impl_->objects)
    if (IsLive(go.get(), false) && go->tag == tag) return go.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& go : impl_->objects)
    if (IsLive(go.get(), false) && go->tag == tag) out.push_back(go.get());
  return out;
}

// Takes three forms: "name:" finds the first live object of that name, inactive ones included;
// "type:" finds the first active object with such a component; anything else is a path that starts
// at a root object.
GameObject* Engine::FindPath(std::string_view path) const {
  if (path.starts_with("name:")) {
    std::string_view name = path.substr(5);
    for (auto& go : impl_->objects)
      if (IsLive(go.get(), true) && go->name == name) return go.get();
    return nullptr;
  }
  if (path.starts_with("type:")) {
    std::string type(path.substr(5));
    for (auto& go : impl_->objects)
      if (IsLive(go.get(), false) && go->GetComponent(type)) return go.get();
    return nullptr;
  }
  size_t slash = path.find('/');
  // "House/Door/Knob" splits into root name "House" and rest "Door/Knob".
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
  for (auto& go : impl_->objects) {
    if (!go || go->staged_ || go->destroyPending_ || go->transform_.parent_ || go->name != rootName)
      continue;
    // Roots may share a name, so one without the wanted child does not end the search.
    if (Transform* t = go->transform_.Find(rest)) return &t->gameObject();
  }
  return nullptr;
}

}  // namespace rf
