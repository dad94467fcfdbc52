/*
 * Switches objects on and off, attaches components, finds them by registered type name, and walks
 * the hierarchy for subtrees and paths. Activation changes and attachments are passed to the
 * current Engine, so one must exist.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace rf {

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Engine::Current().OnActivationChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // The owner is set and the component stored before the engine hears of it, so AttachComponent
  // can rely on both.
  ref.gameObject_ = this;
  components_.push_back(std::move(c));
  Engine::Current().AttachComponent(*this, ref);
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* t = Registry::Get().Find(typeName);
  if (!t || !t->add) return nullptr;
  return t->add(*this);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  const TypeInfo* want = Registry::Get().Find(typeName);
  if (!want) return nullptr;
  for (auto& c : components_) {
    if (c->destroyPending()) continue;
    const TypeInfo* t = TypeOf(*c);
    if (t && t->IsA(*want)) return c.get();
  }
  return nullptr;
}

std::vector<GameObject*> SubtreeOf(GameObject& root) {
  std::vector<GameObject*> out;
  WalkSubtree(root, [&](GameObject& go) {
    out.push_back(&go);
    return true;
  });
  return out;
}

std::string PathOf(const GameObject& go) {
  std::string path = go.name;
  // Prepends each ancestor in turn: for c under b under a, "c" becomes "b/c", then "a/b/c".
  for (const Transform* t = go.transform().parent(); t; t = t->parent())
    path = t->gameObject().name + "/" + path;
  return path;
}

}  // namespace rf
