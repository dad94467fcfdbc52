// The Engine's private state, shared by the files that implement it (frame loop,
// object lifetime, scenes, delayed calls, assets). Not for use outside engine/core.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace rf {

inline constexpr double kTimeSlack = 1e-7;  // float frame times add up with tiny errors

// Resolves name paths in the loaded scenes (scenarios, run-time sets).
class SceneRefResolver : public RefResolver {
 public:
  explicit SceneRefResolver(Engine& e) : engine_(e) {}
  Result<GameObject*> FindObject(const std::string& path) override;
  Result<Asset*> FindAsset(const std::string& path) override { return engine_.FindAsset(path); }

 private:
  Engine& engine_;
};

struct Engine::Impl {
  std::vector<std::unique_ptr<GameObject>> objects;  // creation order; null once destroyed
  std::vector<Behaviour*> behaviours;                // creation order; null once destroyed
  // The same, only those with frame callbacks, each with the callbacks found empty.
  struct FrameEntry {
    Behaviour* behaviour;
    uint8_t empty = 0;
  };
  std::vector<FrameEntry> frameBehaviours;
  std::vector<Behaviour*> pendingStart;
  // Weak handles: a scene load may free a queued object before the queue is flushed.
  std::vector<Ref<Object>> destroyQueue;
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
  std::vector<std::unique_ptr<Asset>> forgottenAssets;  // still held by older objects
  std::mutex postedMutex;
  std::vector<std::function<void()>> posted;
  std::unique_ptr<SceneRefResolver> resolver;
  // FindObjectsOfType's lists by type, each good while its generation is current.
  struct TypeList {
    uint64_t generation = 0;
    std::vector<Engine::TypedComponent> found;
  };
  std::unordered_map<std::type_index, TypeList> byType;
  uint64_t componentGeneration = 1;  // moves on whenever a component is added or freed
};

}  // namespace rf
