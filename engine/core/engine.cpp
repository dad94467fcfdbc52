#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <mutex>
#include <optional>

#include "engine/core/bit_mix.h"
#include "engine/core/routine_scheduler.h"
#include "engine/reflect/registry.h"

namespace rf {

namespace {
Engine* g_current = nullptr;
constexpr double kTimeSlack = 1e-7;  // float frame times add up with tiny errors
constexpr int kPersistentHandle = 0;

const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warn";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}
}  // namespace

// Resolves name paths in the loaded scenes (scenarios, run-time sets).
class SceneRefResolver : public RefResolver {
 public:
  explicit SceneRefResolver(Engine& e) : engine_(e) {}
  Result<GameObject*> FindObject(const std::string& path) override {
    GameObject* go = engine_.FindPath(path);
    if (!go) return Error{"no object '" + path + "' in the loaded scenes"};
    return go;
  }
  Result<Asset*> FindAsset(const std::string& path) override { return engine_.FindAsset(path); }

 private:
  Engine& engine_;
};

struct Engine::Impl {
  std::vector<std::unique_ptr<GameObject>> objects;  // creation order; null once destroyed
  std::vector<Behaviour*> behaviours;                // creation order; null once destroyed
  std::vector<Behaviour*> pendingStart;
  std::vector<Object*> destroyQueue;
  struct DelayedDestroy {
    Ref<Object> target;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys;
  struct DelayedCall {
    Behaviour* target;
    std::shared_ptr<Lifeline> life;
    std::string op;
    double due;
    float repeat;
    uint64_t seq;
    bool cancelled = false;
  };
  std::vector<DelayedCall> calls;
  uint64_t nextInstanceId = 1;
  uint64_t nextCallSeq = 1;
  int nextSceneHandle = 1;
  bool compactObjects = false;
  struct PendingLoad {
    std::string name;
    bool async;
    uint64_t requestFrame;
    std::shared_ptr<AsyncOperation> op;
  };
  std::optional<PendingLoad> pendingLoad;
  std::map<std::string, AssetLoader> assetLoaders;
  std::map<std::string, std::unique_ptr<Asset>> assets;
  std::mutex postedMutex;
  std::vector<std::function<void()>> posted;
  std::unique_ptr<SceneRefResolver> resolver;
};

Engine::Engine() : impl_(std::make_unique<Impl>()) {
  assert(!g_current && "one Engine at a time");
  g_current = this;
  routines_ = std::make_unique<RoutineScheduler>(*this);
  impl_->resolver = std::make_unique<SceneRefResolver>(*this);
  persistent_ = {"DontDestroyOnLoad", -1, {kPersistentHandle}};
  active_ = {"", -1, {impl_->nextSceneHandle++}};
  prefs_.OpenInMemory();
}

Engine::~Engine() {
  // Objects go first (their OnDestroy may still use the systems), then the rest.
  for (auto& go : impl_->objects)
    if (go && !go->transform().parent()) DestroyNow(*go);
  FlushDestroys();
  routines_.reset();
  systems_.clear();
  impl_->objects.clear();
  prefs_.Flush();  // the last frame's preference writes
  g_current = nullptr;
}

Engine& Engine::Current() {
  assert(g_current && "no Engine");
  return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

uint32_t Engine::SeedFor(uint32_t ownSeed) const {
  uint64_t h = MixBits(randomSeed);  // nearby seeds give unrelated streams
  uint32_t seed = ownSeed ^ static_cast<uint32_t>(h ^ (h >> 32));
  return seed != 0 ? seed : 1;
}

// ---------------------------------------------------------------- frame loop

void Engine::RunFrame(double realDelta) {
  TimeState& t = time_;
  t.frameCount++;
  t.unscaledDeltaTime = static_cast<float>(realDelta);
  t.realtime += realDelta;
  double clamped = std::min(realDelta, static_cast<double>(t.maximumDeltaTime));
  t.unscaledTime += clamped;
  t.deltaTime = static_cast<float>(clamped * t.timeScale);
  t.time += clamped * t.timeScale;

  std::vector<std::function<void()>> posted;
  {
    std::lock_guard<std::mutex> lock(impl_->postedMutex);
    posted.swap(impl_->posted);
  }
  for (auto& fn : posted) fn();
  for (auto& s : systems_) s->BeginFrame();

  // Fixed steps catch up with game time.
  RunStarts();
  while (t.fixedTime + t.fixedDeltaTime <= t.time + kTimeSlack) {
    t.fixedTime += t.fixedDeltaTime;
    t.fixedStepCount++;
    t.inFixedStep = true;
    size_t n = impl_->behaviours.size();
    for (size_t i = 0; i < n; ++i)
      if (Behaviour* b = impl_->behaviours[i];
          b && b->frameCallbacks_ && b->started_ && b->isActiveAndEnabled())
        b->FixedUpdate();
    for (auto& s : systems_) s->FixedStep(t.fixedDeltaTime);
    routines_->ResumeFixed();
    t.inFixedStep = false;
    RunStarts();
  }

  RunStarts();
  size_t n = impl_->behaviours.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = impl_->behaviours[i];
        b && b->frameCallbacks_ && b->started_ && b->isActiveAndEnabled())
      b->Update();

  routines_->ResumeFrame();

  // Delayed calls that fell due, in due order.
  std::vector<size_t> due;
  for (size_t i = 0; i < impl_->calls.size(); ++i) {
    auto& c = impl_->calls[i];
    if (!c.cancelled && t.time + kTimeSlack >= c.due) due.push_back(i);
  }
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    auto& ca = impl_->calls[a];
    auto& cb = impl_->calls[b];
    return ca.due != cb.due ? ca.due < cb.due : ca.seq < cb.seq;
  });
  std::vector<Impl::DelayedCall> toRun;
  for (size_t i : due) {
    auto& c = impl_->calls[i];
    toRun.push_back(c);
    if (c.repeat > 0)
      c.due += c.repeat;
    else
      c.cancelled = true;
  }
  for (auto& c : toRun) {
    if (!c.life->alive) continue;
    // A CancelInvoke by an earlier call of this batch wins.
    bool stillWanted = c.repeat > 0 ? IsInvoking(*c.target, c.op) : true;
    if (stillWanted) CallByName(*c.target, c.op, nullptr, "invoke");
  }
  std::erase_if(impl_->calls,
                [](const Impl::DelayedCall& c) { return c.cancelled || !c.life->alive; });

  for (auto& s : systems_) s->AfterUpdate();
  n = impl_->behaviours.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = impl_->behaviours[i];
        b && b->frameCallbacks_ && b->started_ && b->isActiveAndEnabled())
      b->LateUpdate();

  ApplySceneLoad();

  for (auto& s : systems_) s->Render();
  n = impl_->behaviours.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = impl_->behaviours[i]; b && b->frameCallbacks_ && b->isActiveAndEnabled())
      b->OnGUI();
  routines_->ResumeEndOfFrame();
  for (auto& s : systems_) s->EndFrame();

  FlushDestroys();
  prefs_.Flush();  // the frame's preference writes reach the file together
}

void Engine::RunStarts() {
  while (!impl_->pendingStart.empty()) {
    std::vector<Behaviour*> batch;
    batch.swap(impl_->pendingStart);
    for (Behaviour* b : batch) {
      b->pendingStart_ = false;
      if (b->started_ || !b->isActiveAndEnabled()) continue;
      b->started_ = true;
      b->Start();
    }
  }
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  size_t n = impl_->behaviours.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = impl_->behaviours[i]; b && b->isActiveAndEnabled())
      b->OnApplicationPause(paused);
}

void Time::setTimeScale(float s) { engine().time().timeScale = std::max(0.0f, s); }

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  auto go = std::unique_ptr<GameObject>(new GameObject());
  GameObject& ref = *go;
  ref.name = std::move(name);
  ref.instanceId_ = impl_->nextInstanceId++;
  ref.transform_.gameObject_ = &ref;
  ref.transform_.instanceId_ = impl_->nextInstanceId++;
  ref.staged_ = staging_;
  ref.scene_ = active_.id;
  ref.slot_ = impl_->objects.size();
  impl_->objects.push_back(std::move(go));
  if (parent) {
    ref.scene_ = parent->gameObject().scene_;
    ref.transform_.parent_ = parent;
    parent->children_.push_back(&ref.transform_);
    ref.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
  }
  return ref;
}

void Engine::AttachComponent(GameObject& go, Component& c) {
  c.instanceId_ = impl_->nextInstanceId++;
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  b->slot_ = impl_->behaviours.size();
  impl_->behaviours.push_back(b);
  if (!go.staged_ && go.activeInHierarchy_) {
    b->awoken_ = true;
    b->Awake();
    if (b->enabled_ && go.activeInHierarchy_ && !b->destroyPending()) EnableBehaviour(*b);
  }
}

void Engine::EnableBehaviour(Behaviour& b) {
  if (b.enabledCalled_) return;
  b.enabledCalled_ = true;
  b.OnEnable();
  if (!b.started_ && !b.pendingStart_) {
    b.pendingStart_ = true;
    impl_->pendingStart.push_back(&b);
  }
}

void Engine::DisableBehaviour(Behaviour& b) {
  if (!b.enabledCalled_) return;
  b.enabledCalled_ = false;
  b.OnDisable();
}

// Wakes the behaviours of a live object and its children that are active in hierarchy.
void Engine::Awaken(GameObject& go) {
  if (!go.activeInHierarchy_ || go.staged_) return;
  for (size_t i = 0; i < go.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
    if (!b || b->destroyPending()) continue;
    if (!b->awoken_) {
      b->awoken_ = true;
      b->Awake();
    }
    if (b->enabled_ && go.activeInHierarchy_ && !b->destroyPending()) EnableBehaviour(*b);
  }
  auto children = go.transform_.children_;
  for (Transform* c : children) Awaken(c->gameObject());
}

void Engine::OnActivationChanged(GameObject& go) {
  Transform* p = go.transform_.parent_;
  bool now = go.activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (now == go.activeInHierarchy_) return;
  if (now) {
    // Set the whole subtree's flags first so Awake sees a consistent hierarchy.
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      Transform* gp = g->transform_.parent_;
      g->activeInHierarchy_ = g->activeSelf_ && (!gp || gp->gameObject().activeInHierarchy_);
      if (!g->activeInHierarchy_) continue;
      for (Transform* c : g->transform_.children_) stack.push_back(&c->gameObject());
    }
    Awaken(go);
    return;
  }
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (!g->activeInHierarchy_) continue;
    order.push_back(g);
    for (auto it = g->transform_.children_.rbegin(); it != g->transform_.children_.rend(); ++it)
      stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* g : order) g->activeInHierarchy_ = false;
  for (GameObject* g : order) {
    for (auto& c : g->components_) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b) continue;
      DisableBehaviour(*b);
      routines_->StopAll(b);
    }
  }
}

void Engine::OnReparented(GameObject& go, Transform*, Transform* newParent) {
  if (!newParent) return;
  SceneId scene = newParent->gameObject().scene_;
  std::vector<GameObject*> stack{&go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->scene_ = scene;
    for (Transform* c : g->transform_.children_) stack.push_back(&c->gameObject());
  }
}

void Engine::Destroy(Object* obj, float delaySeconds) {
  if (!obj || obj->destroyPending_) return;
  if (dynamic_cast<Transform*>(obj)) {
    Debug::LogError("cannot destroy a Transform; destroy its object instead");
    return;
  }
  if (delaySeconds > 0) {
    impl_->delayedDestroys.push_back({Ref<Object>(obj), time_.time + delaySeconds});
    return;
  }
  obj->destroyPending_ = true;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    for (auto& c : go->components_) c->destroyPending_ = true;
  }
  impl_->destroyQueue.push_back(obj);
}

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
    if (b->awoken_) b->OnDestroy();
    routines_->StopAll(b);
    CancelInvoke(*b, "");
    impl_->behaviours[b->slot_] = nullptr;
    std::erase(impl_->pendingStart, b);
  }
  auto& comps = go.components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
  if (it != comps.end()) comps.erase(it);
}

void Engine::DestroyNow(GameObject& root) {
  std::vector<GameObject*> order;  // parents before children
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    order.push_back(g);
    for (auto it = g->transform_.children_.rbegin(); it != g->transform_.children_.rend(); ++it)
      stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* g : order) {
    g->destroyPending_ = true;
    for (auto& c : g->components_) c->destroyPending_ = true;
  }
  if (!root.staged_) {
    for (auto& s : systems_)
      for (GameObject* g : order) s->OnDestroyObject(*g);
    for (GameObject* g : order)
      for (auto& c : g->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) DisableBehaviour(*b);
    for (GameObject* g : order)
      for (auto& c : g->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) b->OnDestroy();
  }
  for (GameObject* g : order)
    for (auto& c : g->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        routines_->StopAll(b);
        CancelInvoke(*b, "");
        impl_->behaviours[b->slot_] = nullptr;
      }
  std::erase_if(impl_->pendingStart, [](Behaviour* b) { return b->destroyPending(); });
  if (Transform* p = root.transform_.parent_) std::erase(p->children_, &root.transform_);
  for (auto it = order.rbegin(); it != order.rend(); ++it) impl_->objects[(*it)->slot_].reset();
  impl_->compactObjects = true;
}

void Engine::FlushDestroys() {
  for (auto& d : impl_->delayedDestroys)
    if (d.target && time_.time + kTimeSlack >= d.due) {
      Object* o = d.target.get();
      d.target.reset();
      Destroy(o);
    }
  std::erase_if(impl_->delayedDestroys, [](auto& d) { return !d.target; });
  while (!impl_->destroyQueue.empty()) {
    std::vector<Ref<Object>> batch;
    for (Object* o : impl_->destroyQueue) batch.emplace_back(o);
    impl_->destroyQueue.clear();
    for (auto& r : batch) {
      Object* o = r.get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(*go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(*c);
    }
  }
  if (impl_->compactObjects) {
    impl_->compactObjects = false;
    std::erase(impl_->objects, nullptr);
    for (size_t i = 0; i < impl_->objects.size(); ++i) impl_->objects[i]->slot_ = i;
    std::erase(impl_->behaviours, nullptr);
    for (size_t i = 0; i < impl_->behaviours.size(); ++i) impl_->behaviours[i]->slot_ = i;
  }
}

void Engine::DontDestroyOnLoad(GameObject& go) {
  GameObject* root = &go.transform_.root()->gameObject();
  if (root != &go)
    Debug::LogWarning("DontDestroyOnLoad only works for root objects; keeping '" + root->name +
                      "', the root of '" + go.name + "'");
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->scene_ = persistent_.id;
    for (Transform* c : g->transform_.children_) stack.push_back(&c->gameObject());
  }
}

namespace {

void CloneTree(Engine& e, const GameObject& src, Transform* parent, CloneMap& map,
               std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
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
    if (!t || !t->add) continue;
    if (Component* copy = t->add(dst)) map[c.get()] = copy;
  }
  for (Transform* child : src.transform().children())
    CloneTree(e, child->gameObject(), &dst.transform(), map, pairs);
}

}  // namespace

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent) {
  bool wasStaging = staging_;
  staging_ = true;
  CloneMap map;
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  CloneTree(*this, original, nullptr, map, pairs);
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
  GameObject& root = *pairs.front().second;
  root.name += "(Clone)";
  staging_ = wasStaging;
  if (parent) root.transform().SetParent(parent, false);
  if (!staging_) {
    SceneId scene = parent ? parent->gameObject().scene_ : active_.id;
    for (auto& [src, dst] : pairs) {
      dst->staged_ = false;
      dst->scene_ = scene;
    }
    Awaken(root);
  }
  return root;
}

GameObject& Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  bool wasStaging = staging_;
  staging_ = true;
  GameObject& go = Instantiate(original, nullptr);
  go.transform().SetPositionAndRotation(position, rotation);
  staging_ = wasStaging;
  if (parent) go.transform().SetParent(parent, true);
  if (!staging_) {
    SceneId scene = parent ? parent->gameObject().scene_ : active_.id;
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      g->staged_ = false;
      g->scene_ = scene;
      for (Transform* c : g->transform_.children_) stack.push_back(&c->gameObject());
    }
    Awaken(go);
  }
  return go;
}

// ---------------------------------------------------------------- look-ups

std::vector<GameObject*> Engine::LiveObjects(bool includeInactive) const {
  std::vector<GameObject*> out;
  for (auto& go : impl_->objects)
    if (go && !go->staged_ && !go->destroyPending_ && (includeInactive || go->activeInHierarchy_))
      out.push_back(go.get());
  return out;
}

size_t Engine::objectCount() const { return LiveObjects(true).size(); }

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

// ---------------------------------------------------------------- staging

namespace {
bool StagedParent(const GameObject& go) {
  const Transform* p = go.transform().parent();
  return p && p->gameObject().staged();
}
}  // namespace

void Engine::BeginStaging() {
  assert(!staging_);
  staging_ = true;
}

void Engine::CommitStaged(SceneId into) {
  assert(staging_);
  staging_ = false;
  // The tops of the staged trees: under no parent, or under a live one.
  std::vector<GameObject*> tops;
  for (auto& go : impl_->objects)
    if (go && go->staged_ && !StagedParent(*go)) tops.push_back(go.get());
  for (auto& go : impl_->objects)
    if (go && go->staged_) {
      go->staged_ = false;
      if (!go->transform_.parent_)
        go->scene_ = into;
      else
        go->scene_ = go->transform_.parent_->gameObject().scene_;
    }
  for (GameObject* r : tops)
    if (r->lifeline()->alive && !r->destroyPending_) Awaken(*r);
}

void Engine::DiscardStaged() {
  assert(staging_);
  staging_ = false;
  std::vector<GameObject*> roots;
  for (auto& go : impl_->objects)
    if (go && go->staged_ && !StagedParent(*go)) roots.push_back(go.get());
  for (GameObject* r : roots) DestroyNow(*r);
}

// ---------------------------------------------------------------- scenes

void Engine::SetSceneSource(std::unique_ptr<SceneSource> source) {
  sceneSource_ = std::move(source);
}

int Engine::BuildIndexOf(std::string_view name) const {
  if (!sceneSource_) return -1;
  auto list = sceneSource_->BuildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

std::string Engine::SceneNameOf(int buildIndex) const {
  if (!sceneSource_) return "";
  auto list = sceneSource_->BuildList();
  return buildIndex >= 0 && buildIndex < static_cast<int>(list.size()) ? list[buildIndex] : "";
}

void Engine::LoadScene(std::string_view name) {
  TraceEvent("scene", {{"op", "load"}, {"name", name}, {"mode", "sync"}});
  impl_->pendingLoad = Impl::PendingLoad{std::string(name), false, time_.frameCount, nullptr};
}

void Engine::LoadScene(int buildIndex) {
  std::string name = SceneNameOf(buildIndex);
  if (name.empty()) {
    Log(LogLevel::Error, "no scene with build index " + std::to_string(buildIndex));
    return;
  }
  LoadScene(name);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
  TraceEvent("scene", {{"op", "load"}, {"name", name}, {"mode", "async"}});
  auto op = std::make_shared<AsyncOperation>();
  impl_->pendingLoad = Impl::PendingLoad{std::string(name), true, time_.frameCount, op};
  return op;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  std::string name = SceneNameOf(buildIndex);
  if (name.empty()) {
    Log(LogLevel::Error, "no scene with build index " + std::to_string(buildIndex));
    auto op = std::make_shared<AsyncOperation>();
    op->isDone = true;
    return op;
  }
  return LoadSceneAsync(name);
}

void Engine::ApplySceneLoad() {
  auto& pending = impl_->pendingLoad;
  if (!pending) return;
  if (pending->async && time_.frameCount <= pending->requestFrame) {
    if (pending->op) pending->op->progress = 0.5f;
    return;
  }
  Impl::PendingLoad load = std::move(*pending);
  pending.reset();
  Status s = LoadSceneNow(load.name);
  if (load.op) {
    load.op->isDone = true;
    load.op->progress = 1;
  }
  (void)s;
}

Status Engine::LoadSceneNow(std::string_view nameView) {
  std::string name(nameView);
  if (!sceneSource_) return Error{"no scene source"};
  BeginStaging();
  Status built = sceneSource_->Build(*this, name);
  if (!built) {
    DiscardStaged();
    lastLoadError_ = built.error();
    Log(LogLevel::Error, "scene '" + name + "' failed to load: " + built.error());
    if (onSceneLoadFailed) onSceneLoadFailed(name, built.error());
    return built;
  }
  // Everything not persistent goes; the persistent scene stays.
  std::vector<GameObject*> old;
  for (auto& go : impl_->objects)
    if (go && !go->staged_ && !go->transform_.parent_ && go->scene_ != persistent_.id)
      old.push_back(go.get());
  for (GameObject* go : old)
    if (go->lifeline()->alive) DestroyNow(*go);
  FlushDestroys();
  impl_->pendingLoad.reset();  // a load asked for during unloading is dropped
  lastLoadError_.clear();
  active_ = {name, BuildIndexOf(name), {impl_->nextSceneHandle++}};
  TraceEvent("scene", {{"op", "active"}, {"name", name}, {"index", active_.buildIndex}});
  CommitStaged(active_.id);
  return {};
}

// ---------------------------------------------------------------- delayed calls

void Engine::Invoke(Behaviour& b, std::string_view op, float delay, float repeat) {
  impl_->calls.push_back({&b, b.lifeline(), std::string(op), time_.time + std::max(0.0f, delay),
                          repeat, impl_->nextCallSeq++});
}

void Engine::CancelInvoke(Behaviour& b, std::string_view op) {
  for (auto& c : impl_->calls)
    if (c.target == &b && (op.empty() || c.op == op)) c.cancelled = true;
}

bool Engine::IsInvoking(const Behaviour& b, std::string_view op) const {
  for (auto& c : impl_->calls)
    if (c.target == &b && !c.cancelled && c.life->alive && (op.empty() || c.op == op)) return true;
  return false;
}

Status Engine::CallByName(Component& c, std::string_view op, const nlohmann::json* arg,
                          const char* via) {
  const TypeInfo* t = TypeOf(c);
  TraceEvent("call", {{"obj", PathOf(c.gameObject())}, {"comp", t ? t->name : "?"}, {"op", op}});
  Status s = CallOperation(c, op, arg, &sceneResolver());
  if (!s) Log(LogLevel::Error, std::string(via) + ": " + s.error());
  return s;
}

// ---------------------------------------------------------------- assets

void Engine::RegisterAssetLoader(const std::string& folder, AssetLoader loader) {
  impl_->assetLoaders[folder] = std::move(loader);
}

Result<Asset*> Engine::FindAsset(const std::string& path) {
  if (auto it = impl_->assets.find(path); it != impl_->assets.end()) return it->second.get();
  std::string folder = path.substr(0, path.find('/'));
  auto loader = impl_->assetLoaders.find(folder);
  if (loader == impl_->assetLoaders.end())
    return Error{"no asset '" + path + "' (nothing loads assets of kind '" + folder + "')"};
  auto loaded = loader->second(path);
  if (!loaded) return Error{loaded.error()};
  Asset* a = loaded->get();
  a->assetPath = path;
  impl_->assets[path] = std::move(*loaded);
  return a;
}

// ---------------------------------------------------------------- services

void Engine::TraceEvent(const char* kind, const nlohmann::json& fields) {
  if (trace_.enabled())
    trace_.Write(time_.inFixedStep ? time_.fixedTime : time_.time, time_.frameCount, kind, fields);
}

void Engine::Log(LogLevel level, const std::string& message) {
  TraceEvent("log", {{"lvl", LevelName(level)}, {"msg", message}});
  for (size_t i = 0; i < logListeners.size(); ++i) logListeners[i](level, message);
}

RefResolver& Engine::sceneResolver() { return *impl_->resolver; }

void Engine::PostToMainThread(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(impl_->postedMutex);
  impl_->posted.push_back(std::move(fn));
}

}  // namespace rf
