// Objects from creation to destruction: Awake and OnEnable when they come alive in
// hierarchy, OnDisable on deactivation, OnDestroy and freeing at the end of the frame.
#include <algorithm>

#include "engine/core/callback_guard.h"
#include "engine/core/engine.h"
#include "engine/core/engine_impl.h"
#include "engine/core/routine_scheduler.h"

namespace rf {

namespace {

// Null for a component that is not a Behaviour; such components get none of the callbacks below.
Behaviour* AsBehaviour(const std::unique_ptr<Component>& c) {
  return dynamic_cast<Behaviour*>(c.get());
}

}  // namespace

// Registers a new object, owned by the objects list, and runs no callback. The parent link is
// written directly, and scene and active state are taken from the parent, so the new object agrees
// with its place in the tree from the start.
GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  auto go = std::unique_ptr<GameObject>(new GameObject());
  GameObject& ref = *go;
  ref.name = std::move(name);
  ref.instanceId_ = impl_->nextInstanceId++;
  ref.transform_.gameObject_ = &ref;
  ref.transform_.instanceId_ = impl_->nextInstanceId++;
  ref.staged_ = staging_;
  ref.scene_ = active_.id;
  // Index into the objects list, by which DestroyNow frees the object without a search.
  // FlushDestroys renumbers it.
  ref.slot_ = impl_->objects.size();
  impl_->objects.push_back(std::move(go));
  ComponentsChanged();  // its transform
  if (parent) {
    ref.scene_ = parent->gameObject().scene_;
    ref.transform_.parent_ = parent;
    parent->children_.push_back(&ref.transform_);
    ref.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
  }
  return ref;
}

// Registers the component and, on a live active object, wakes it at once. Otherwise Awake waits
// until Awaken reaches the object.
void Engine::AttachComponent(GameObject& go, Component& c) {
  ComponentsChanged();
  c.instanceId_ = impl_->nextInstanceId++;
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  b->slot_ = impl_->behaviours.size();
  impl_->behaviours.push_back(b);
  if (b->frameCallbacks_) {
    b->frameSlot_ = impl_->frameBehaviours.size();
    impl_->frameBehaviours.push_back({b});
  }
  if (!go.staged_ && go.activeInHierarchy_) {
    b->awoken_ = true;
    GuardedCall(b, "Awake", [&] { b->Awake(); });
    // Checked again after Awake, which may have disabled the behaviour, deactivated its object or
    // destroyed it.
    if (b->enabled_ && go.activeInHierarchy_ && !b->destroyPending()) EnableBehaviour(*b);
  }
}

void Engine::EnableBehaviour(Behaviour& b) {
  if (b.enabledCalled_) return;
  // Set before the callback, so a nested call from inside OnEnable returns at once. The flag also
  // pairs each OnEnable with one OnDisable.
  b.enabledCalled_ = true;
  GuardedCall(&b, "OnEnable", [&] { b.OnEnable(); });
  // Queued once: enabling again while the entry waits, or after the start has happened, adds
  // nothing.
  if (!b.started_ && !b.pendingStart_) {
    b.pendingStart_ = true;
    impl_->pendingStart.push_back(&b);
  }
}

void Engine::DisableBehaviour(Behaviour& b) {
  if (!b.enabledCalled_) return;
  b.enabledCalled_ = false;
  GuardedCall(&b, "OnDisable", [&] { b.OnDisable(); });
}

// Wakes the behaviours of a live object and its children that are active in hierarchy.
void Engine::Awaken(GameObject& root) {
  WalkSubtree(root, [&](GameObject& go) {
    if (!go.activeInHierarchy_ || go.staged_) return false;
    // By index: an Awake may add components to its own object.
    for (size_t i = 0; i < go.components_.size(); ++i) {
      auto* b = AsBehaviour(go.components_[i]);
      if (!b || b->destroyPending()) continue;
      // Awake runs once in a behaviour's life, and also for a disabled one; OnEnable below needs
      // enabled_ as well.
      if (!b->awoken_) {
        b->awoken_ = true;
        GuardedCall(b, "Awake", [&] { b->Awake(); });
      }
      if (b->enabled_ && go.activeInHierarchy_ && !b->destroyPending()) EnableBehaviour(*b);
    }
    return true;
  });
}

void Engine::OnActivationChanged(GameObject& go) {
  Transform* p = go.transform_.parent_;
  // An object counts as active when its own flag and its parent's state both say so. Switching on
  // a child of an inactive parent therefore changes nothing yet.
  bool now = go.activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (now == go.activeInHierarchy_) return;
  if (now) {
    // Set the whole subtree's flags first so Awake sees a consistent hierarchy.
    WalkSubtree(go, [](GameObject& g) {
      Transform* gp = g.transform_.parent_;
      // Reads the parent's flag as just updated, so parents have to be visited before their
      // children.
      g.activeInHierarchy_ = g.activeSelf_ && (!gp || gp->gameObject().activeInHierarchy_);
      return g.activeInHierarchy_;
    });
    Awaken(go);
    return;
  }
  std::vector<GameObject*> order;
  WalkSubtree(go, [&](GameObject& g) {
    if (!g.activeInHierarchy_) return false;
    order.push_back(&g);
    return true;
  });
  // Cleared for the whole subtree before the first OnDisable, so each callback sees the final
  // state.
  for (GameObject* g : order) g->activeInHierarchy_ = false;
  for (GameObject* g : order)
    for (auto& c : g->components_)
      if (auto* b = AsBehaviour(c)) {
        DisableBehaviour(*b);
        // Comes after OnDisable, so routines started in that callback are stopped too.
        routines_->StopAll(b);
      }
}

void Engine::MoveToScene(GameObject& root, SceneId scene) {
  WalkSubtree(root, [&](GameObject& go) {
    go.scene_ = scene;
    return true;
  });
}

void Engine::OnReparented(GameObject& go, Transform*, Transform* newParent) {
  // An object moved to the top level keeps the scene it had.
  if (newParent) MoveToScene(go, newParent->gameObject().scene_);
}

void Engine::DontDestroyOnLoad(GameObject& go) {
  // A tree belongs to one scene as a whole, so a child cannot be kept without its root.
  GameObject* root = &go.transform_.root()->gameObject();
  if (root != &go)
    Log(LogLevel::Warning, "DontDestroyOnLoad only works for root objects; keeping '" + root->name +
                               "', the root of '" + go.name + "'");
  MoveToScene(*root, persistent_.id);
}

// ---------------------------------------------------------------- destruction

void Engine::Destroy(Object* obj, float delaySeconds) {
  // Marks and queues; the real work happens in FlushDestroys. A second call for an object already
  // marked is ignored.
  if (!obj || obj->destroyPending_) return;
  if (dynamic_cast<Transform*>(obj)) {
    Log(LogLevel::Error, "cannot destroy a Transform; destroy its object instead");
    return;
  }
  if (delaySeconds > 0) {
    // Not marked as pending yet, so the object stays live and can still be destroyed sooner; the
    // reference is then empty and the entry is dropped.
    impl_->delayedDestroys.push_back({Ref<Object>(obj), time_.time + delaySeconds});
    return;
  }
  obj->destroyPending_ = true;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    // The object's own components are marked at once, which keeps Awaken from waking them. Child
    // objects are marked later, in DestroyNow.
    for (auto& c : go->components_) c->destroyPending_ = true;
  }
  impl_->destroyQueue.emplace_back(obj);
}

// Skips the queue. If the object was queued as well, FlushDestroys finds an empty reference and
// moves on.
void Engine::DestroyImmediate(Object* obj) {
  if (!obj) return;
  if (auto* go = dynamic_cast<GameObject*>(obj))
    DestroyNow(*go);
  else if (auto* c = dynamic_cast<Component*>(obj))
    DestroyComponentNow(*c);
}

void Engine::DestroyComponentNow(Component& c) {
  if (dynamic_cast<Transform*>(&c)) return;
  GameObject& go = c.gameObject();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    DisableBehaviour(*b);
    // A behaviour that never had its Awake gets no OnDestroy either.
    if (b->awoken_) GuardedCall(b, "OnDestroy", [&] { b->OnDestroy(); });
    routines_->StopAll(b);
    CancelInvoke(*b, "");
    // The slot is emptied, not erased, so the slot numbers of the other behaviours stay valid
    // until FlushDestroys closes the gaps.
    impl_->behaviours[b->slot_] = nullptr;
    if (b->frameCallbacks_) impl_->frameBehaviours[b->frameSlot_] = {nullptr};
    std::erase(impl_->pendingStart, b);
  }
  auto& comps = go.components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
  // This frees the component; c must not be used after it.
  if (it != comps.end()) comps.erase(it);
  ComponentsChanged();
}

// Works in stages over the whole subtree: mark, tell the systems, OnDisable, OnDestroy,
// unregister, free. Each stage ends before the next begins, so callbacks can still reach every
// object of the tree.
void Engine::DestroyNow(GameObject& root) {
  std::vector<GameObject*> order = SubtreeOf(root);
  for (GameObject* g : order) {
    // Marked before any callback, so a Destroy called from one of them on this tree returns early.
    g->destroyPending_ = true;
    for (auto& c : g->components_) c->destroyPending_ = true;
  }
  // A staged tree was not woken yet, so there is nothing for the callbacks to undo.
  if (!root.staged_) {
    for (auto& s : systems_)
      for (GameObject* g : order) s->OnDestroyObject(*g);
    for (GameObject* g : order)
      for (auto& c : g->components_)
        if (auto* b = AsBehaviour(c)) DisableBehaviour(*b);
    for (GameObject* g : order)
      for (auto& c : g->components_)
        if (auto* b = AsBehaviour(c); b && b->awoken_)
          GuardedCall(b, "OnDestroy", [&] { b->OnDestroy(); });
  }
  for (GameObject* g : order)
    for (auto& c : g->components_)
      if (auto* b = AsBehaviour(c)) {
        routines_->StopAll(b);
        CancelInvoke(*b, "");
        impl_->behaviours[b->slot_] = nullptr;
        if (b->frameCallbacks_) impl_->frameBehaviours[b->frameSlot_] = {nullptr};
      }
  // Has to come before the objects are freed, because it reads the flag from the behaviours
  // themselves.
  std::erase_if(impl_->pendingStart, [](Behaviour* b) { return b->destroyPending(); });
  if (Transform* p = root.transform_.parent_) std::erase(p->children_, &root.transform_);
  // Freed in reverse, from the end of the subtree back to its start. The emptied slots stay in the
  // list as nulls, which is why loops over it test for them.
  for (auto it = order.rbegin(); it != order.rend(); ++it) impl_->objects[(*it)->slot_].reset();
  ComponentsChanged();
  impl_->compactObjects = true;
}

void Engine::FlushDestroys() {
  for (auto& d : impl_->delayedDestroys)
    if (d.target && time_.time + kTimeSlack >= d.due) {
      Object* o = d.target.get();
      // Emptied so that the erase below removes the entry; Destroy then queues the object for this
      // same flush.
      d.target.reset();
      Destroy(o);
    }
  std::erase_if(impl_->delayedDestroys, [](auto& d) { return !d.target; });
  while (!impl_->destroyQueue.empty()) {
    std::vector<Ref<Object>> batch;
    // Callbacks may queue more objects while the batch runs. They land in the emptied queue and
    // the outer loop takes them in the same flush.
    batch.swap(impl_->destroyQueue);
    for (auto& r : batch) {
      Object* o = r.get();
      if (!o) continue;  // freed meanwhile, by a scene load or a destroy of its parent
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(*go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(*c);
    }
  }
  // Gaps are closed here, after the batches, and the slots renumbered to match. The order of the
  // lists is kept.
  if (impl_->compactObjects) {
    impl_->compactObjects = false;
    std::erase(impl_->objects, nullptr);
    for (size_t i = 0; i < impl_->objects.size(); ++i) impl_->objects[i]->slot_ = i;
    std::erase(impl_->behaviours, nullptr);
    for (size_t i = 0; i < impl_->behaviours.size(); ++i) impl_->behaviours[i]->slot_ = i;
    std::erase_if(impl_->frameBehaviours, [](auto& f) { return !f.behaviour; });
    for (size_t i = 0; i < impl_->frameBehaviours.size(); ++i)
      impl_->frameBehaviours[i].behaviour->frameSlot_ = i;
  }
}

}  // namespace rf
