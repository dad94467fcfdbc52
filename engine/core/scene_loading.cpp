// Staging (objects built by a loader wait for their callbacks until committed)
// and scene loads: requested during a frame, applied at its end.
#include <cassert>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/engine_impl.h"

namespace rf {

namespace {
// Reads the parent's staged flag, so it gives the right answer only while the flags of the batch
// are still set.
bool StagedParent(const GameObject& go) {
  const Transform* p = go.transform().parent();
  return p && p->gameObject().staged();
}
}  // namespace

// Staging does not nest: each BeginStaging must be closed by one CommitStaged or DiscardStaged
// before the next begins.
void Engine::BeginStaging() {
  assert(!staging_);
  staging_ = true;
}

// Turns the staged objects live in three passes: find the tops, clear the flags and assign scenes,
// then wake. The order matters because the first pass needs the flags that the second clears. If A
// holds B and both are staged, only A is a top.
void Engine::CommitStaged(SceneId into) {
  assert(staging_);
  staging_ = false;
  // The tops of the staged trees: under no parent, or under a live one.
  std::vector<GameObject*> tops;
  for (auto& go : impl_->objects)
    if (go && go->staged_ && !StagedParent(*go)) tops.push_back(go.get());
  // All flags are cleared before the first Awaken, so an Awake that reaches another object of the
  // batch finds it no longer staged. A root goes to `into`; an object placed directly under a live
  // parent joins that parent's scene instead.
  for (auto& go : impl_->objects)
    if (go && go->staged_) {
      go->staged_ = false;
      if (!go->transform_.parent_)
        go->scene_ = into;
      else
        go->scene_ = go->transform_.parent_->gameObject().scene_;
    }
  // Refs: an Awake may destroy another top right away.
  std::vector<Ref<GameObject>> live(tops.begin(), tops.end());
  // A top that is gone or already marked for destruction by an earlier Awake is skipped.
  for (auto& r : live)
    if (GameObject* top = r.get(); top && !top->destroyPending_) Awaken(*top);
}

void Engine::DiscardStaged() {
  assert(staging_);
  staging_ = false;
  // The roots are gathered before any is destroyed, so the walk over the object list is finished
  // when destruction starts.
  std::vector<GameObject*> roots;
  for (auto& go : impl_->objects)
    if (go && go->staged_ && !StagedParent(*go)) roots.push_back(go.get());
  for (GameObject* r : roots) DestroyNow(*r);
}

void Engine::SetSceneSource(std::unique_ptr<SceneSource> source) {
  sceneSource_ = std::move(source);
}

// Gives -1 without a scene source and for a name outside the build list. Such a name can still
// load if the source builds it; the active scene then has index -1.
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
  // There is one slot for a pending load, so a later request in the same frame replaces this one.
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
    // The operation is handed back finished, so a caller polling isDone does not wait on a load
    // that was never queued.
    op->isDone = true;
    return op;
  }
  return LoadSceneAsync(name);
}

void Engine::ApplySceneLoad() {
  auto& pending = impl_->pendingLoad;
  if (!pending) return;
  // An async load passes at least one end of frame first. Asked for in frame 10, it reports
  // progress 0.5 at the end of frame 10 and loads at the end of frame 11; a sync load applies in
  // the same frame.
  if (pending->async && time_.frameCount <= pending->requestFrame) {
    if (pending->op) pending->op->progress = 0.5f;
    return;
  }
  // Moved out and cleared first, because LoadSceneNow resets the slot itself while the name and
  // operation are still in use here.
  Impl::PendingLoad load = std::move(*pending);
  pending.reset();
  (void)LoadSceneNow(load.name);  // a failure is logged and reported there
  if (load.op) {
    // Set after a failed load too: isDone means the attempt is over, not that the scene changed.
    load.op->isDone = true;
    load.op->progress = 1;
  }
}

Status Engine::LoadSceneNow(std::string_view nameView) {
  std::string name(nameView);
  if (!sceneSource_) return Error{"no scene source"};
  // The new scene is built beside the old one, which is touched only once the build has succeeded.
  // A failed build therefore leaves the current scene running.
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
  // Refs: an OnDestroy may take another root with it.
  std::vector<Ref<GameObject>> old;
  // The new objects are already in this list, so the staged test is what keeps them from being
  // unloaded with the old ones.
  for (auto& go : impl_->objects)
    if (go && !go->staged_ && !go->transform_.parent_ && go->scene_ != persistent_.id)
      old.emplace_back(go.get());
  for (auto& r : old)
    if (GameObject* go = r.get()) DestroyNow(*go);
  FlushDestroys();
  impl_->pendingLoad.reset();  // a load asked for during unloading is dropped
  lastLoadError_.clear();
  // Set before CommitStaged so that an Awake asking for the active scene gets the new one. The
  // handle counter advances on each load, so reloading the same scene still gives a new id.
  active_ = {name, BuildIndexOf(name), {impl_->nextSceneHandle++}};
  TraceEvent("scene", {{"op", "active"}, {"name", name}, {"index", active_.buildIndex}});
  CommitStaged(active_.id);
  return {};
}

}  // namespace rf
