// GameObject: a named node with a tag, a layer, an active flag, a transform and
// components. Create objects through the engine; never copy or move them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace rf {

class GameObject;
template <class G, class Fn>
void WalkSubtree(G& root, Fn&& visit);

struct SceneId {
  int handle = -1;
  bool operator==(const SceneId&) const = default;
};

class GameObject final : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  SceneId scene() const { return scene_; }
  bool staged() const { return staged_; }

  template <class T>
  T& AddComponent() {
    auto c = std::make_unique<T>();
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  // By registered type name; null when the type is unknown or not a component.
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
      return const_cast<Transform*>(&transform_);
    } else {
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
      return nullptr;
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents(out);
    return out;
  }
  // fn(T&) for each component GetComponents<T> would list, in order, with no list
  // made (for every-frame callers); fn must not add or remove components.
  template <class T, class Fn>
  void ForEachComponent(Fn&& fn) const {
    // The transform is every object's first component.
    if constexpr (std::is_base_of_v<T, Transform>) fn(const_cast<Transform&>(transform_));
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) fn(*t);
  }
  // GetComponents added to the end of `out`, for look-ups that gather over many objects.
  template <class T>
  void AppendComponents(std::vector<T*>& out) const {
    ForEachComponent<T>([&](T& c) { out.push_back(&c); });
  }
  // By registered type name, including base type names.
  Component* GetComponent(std::string_view typeName) const;
  // Self first, then ancestors (active or not, as the commercial engine has it for self).
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  // Depth first, self first; inactive objects only when asked for.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    WalkSubtree(*this, [&](const GameObject& go) {
      if (!includeInactive && !go.activeInHierarchy_) return false;
      go.AppendComponents(out);
      return true;
    });
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  GameObject() = default;
  void Attach(std::unique_ptr<Component> c);

  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  SceneId scene_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool staged_ = false;  // built by a loader, not yet part of a scene
  size_t slot_ = 0;      // index in the engine's object list
};

// Visits `root` and its descendants depth first, each parent before its children,
// children in order. `visit(go)` returns whether to go below go; a parent's
// children are read after its visit, so children it adds are walked too.
template <class G, class Fn>
void WalkSubtree(G& root, Fn&& visit) {
  std::vector<G*> stack{&root};
  while (!stack.empty()) {
    G* go = stack.back();
    stack.pop_back();
    if (!visit(*go)) continue;
    const auto& children = go->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back(&(*it)->gameObject());
  }
}

// The object and its descendants, parents first.
std::vector<GameObject*> SubtreeOf(GameObject& root);

// "Root/child/grandchild": the object's name path from its scene root.
std::string PathOf(const GameObject& go);

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && awoken_ && gameObject().activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace rf
