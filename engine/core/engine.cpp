/*
 * Builds and tears down the single engine context, reached through a process-wide pointer, and
 * mixes random seeds. Work from other threads waits in a mutex-guarded queue until RunFrame drains
 * it, ahead of the systems' BeginFrame.
 */
#include "engine/core/engine.h"

#include <cassert>

#include "engine/core/bit_mix.h"
#include "engine/core/engine_impl.h"
#include "engine/core/routine_scheduler.h"

namespace rf {

namespace {
Engine* g_current = nullptr;
constexpr int kPersistentHandle = 0;
}  // namespace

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
  // The cached look-ups hold raw pointers into systems_, so they go first.
  systemLookups_.clear();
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
  // Folds both halves of the hash into 32 bits; an ownSeed equal to that fold XORs to 0, so 1 is
  // returned instead.
  uint32_t seed = ownSeed ^ static_cast<uint32_t>(h ^ (h >> 32));
  return seed != 0 ? seed : 1;
}

RefResolver& Engine::sceneResolver() { return *impl_->resolver; }

void Engine::PostToMainThread(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(impl_->postedMutex);
  impl_->posted.push_back(std::move(fn));
}

void Engine::RunPosted() {
  std::vector<std::function<void()>> posted;
  {
    std::lock_guard<std::mutex> lock(impl_->postedMutex);
    // Taking the whole batch and unlocking before it runs lets a function post again without
    // deadlock; that post waits for the next call.
    posted.swap(impl_->posted);
  }
  for (auto& fn : posted) fn();
}

}  // namespace rf
