// Instantiate: a deep copy of an object tree, component fields included, with
// references inside the copy re-pointed to the copy.
#include "engine/core/engine.h"
#include "engine/core/engine_impl.h"

namespace rf {

namespace {

using ClonePairs = std::vector<std::pair<const GameObject*, GameObject*>>;

// First of two passes: builds the objects, transforms and components of the copy, parent before
// children, and notes each pair in the map. Field values wait for CopyFields, because a reference
// may point to an object this walk has not reached yet.
void CloneTree(Engine& e, const GameObject& src, Transform* parent, CloneMap& map,
               ClonePairs& pairs) {
  GameObject& dst = e.CreateObject(src.name, parent);
  map[&src] = &dst;
  map[&src.transform()] = &dst.transform();
  pairs.push_back({&src, &dst});
  dst.tag = src.tag;
  dst.layer = src.layer;
  if (!src.activeSelf()) dst.SetActive(false);
  dst.transform().setLocalPosition(src.transform().localPosition());
  dst.transform().setLocalRotation(src.transform().localRotation());
  dst.transform().setLocalScale(src.transform().localScale());
  for (auto& c : src.components()) {
    const TypeInfo* t = TypeOf(*c);
    // A component without a type record or an add function is left out of the map, and CopyFields
    // then passes over it.
    if (!t || !t->add) continue;
    if (Component* copy = t->add(dst)) map[c.get()] = copy;
  }
  for (Transform* child : src.transform().children())
    CloneTree(e, child->gameObject(), &dst.transform(), map, pairs);
}

// Second pass, run when the map is complete, so a reference to a later sibling can be re-pointed
// as well as one to an earlier object.
void CopyFields(const ClonePairs& pairs, const CloneMap& map) {
  for (auto& [src, dst] : pairs) {
    for (auto& c : src->components()) {
      auto it = map.find(c.get());
      if (it == map.end()) continue;
      const TypeInfo* t = TypeOf(*c);
      auto* copy = static_cast<Component*>(it->second);
      for (const FieldInfo* f : t->AllFields())
        if (f->copy) f->copy(t->fromComponent(copy), t->fromComponent(c.get()), map);
    }
  }
}

}  // namespace

// Built staged, so no callback sees a half-copied tree; woken once complete.
GameObject& Engine::Instantiate(const GameObject& original, Transform* parent) {
  // Saved rather than cleared at the end: the overload below calls this with staging already on
  // and does the waking itself.
  bool wasStaging = staging_;
  staging_ = true;
  CloneMap map;
  ClonePairs pairs;
  CloneTree(*this, original, nullptr, map, pairs);
  CopyFields(pairs, map);
  GameObject& root = *pairs.front().second;
  root.name += "(Clone)";
  staging_ = wasStaging;
  if (parent) root.transform().SetParent(parent, false);
  if (!staging_) WakeCopy(root, parent);
  return root;
}

GameObject& Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  bool wasStaging = staging_;
  staging_ = true;
  // Staging is still on here, so the inner call returns an unwoken copy and Awake later sees the
  // final position.
  GameObject& go = Instantiate(original, nullptr);
  go.transform().SetPositionAndRotation(position, rotation);
  staging_ = wasStaging;
  if (parent) go.transform().SetParent(parent, true);
  if (!staging_) WakeCopy(go, parent);
  return go;
}

// The flags and scene are set over the whole subtree first, since Awaken passes over objects that
// are still staged.
void Engine::WakeCopy(GameObject& root, Transform* parent) {
  SceneId scene = parent ? parent->gameObject().scene_ : active_.id;
  WalkSubtree(root, [&](GameObject& go) {
    go.staged_ = false;
    go.scene_ = scene;
    return true;
  });
  Awaken(root);
}

}  // namespace rf
