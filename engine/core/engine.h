// The one engine context: objects, the frame loop, time, scenes, delayed calls,
// routines, preferences, log and trace. Game code reaches it through the free
// functions of game_api.h (Destroy, Instantiate, Time::..., SceneManager::..., Debug::...).
//
// One frame, in order:
//  1. systems sample input (BeginFrame)
//  2. fixed steps while game time allows: FixedUpdate of every enabled behaviour,
//     the systems' FixedStep (physics, contacts), routines waiting for the fixed step
//  3. Update of every enabled behaviour, in creation order
//  4. routines resume; 5. delayed calls that fell due run; systems' AfterUpdate
//  6. LateUpdate; 7. a requested scene load is applied
//  8. systems Render, OnGUI, end-of-frame routines; 9. deferred destroys
// Start runs once before a behaviour's first FixedUpdate or Update.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/core/result.h"
#include "engine/core/trace.h"
#include "engine/core/view_time.h"

namespace rf {

class Engine;
class RoutineScheduler;
class RefResolver;

// A part of the engine with its own per-frame work (physics, input, rendering, audio).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep(float /*dt seconds*/) {}
  virtual void AfterUpdate() {}
  virtual void Render() {}
  virtual void EndFrame() {}
  // An object is about to be destroyed (its components are still there).
  virtual void OnDestroyObject(GameObject&) {}
};

struct TimeState {
  double time = 0;          // game seconds at the start of this frame
  double unscaledTime = 0;  // the same without the time scale
  double realtime = 0;      // seconds since start
  double fixedTime = 0;     // game time of the last fixed step
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 0.3333f;  // at most this much game time per frame
  uint64_t frameCount = 0;
  uint64_t fixedStepCount = 0;
  bool inFixedStep = false;
  ViewTime view;  // slow motion and pause from the person watching
};

struct Scene {
  std::string name;
  int buildIndex = -1;
  SceneId id;
  bool isValid() const { return id.handle >= 0; }
};

// Builds the objects of a named scene; engine/io supplies it.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual std::vector<std::string> BuildList() const = 0;
  // Creates the scene's objects as staged roots (Engine::CreateObject while staging).
  virtual Status Build(Engine& engine, const std::string& name) = 0;
};

// Loads shared assets by path ("materials/grey"); registered per first path segment.
using AssetLoader = std::function<Result<std::unique_ptr<Asset>>(const std::string& path)>;

struct AsyncOperation {
  bool isDone = false;
  float progress = 0;
};

enum class LogLevel { Info, Warning, Error };
// "info", "warn", "error": as the trace and the log file spell them.
const char* LogLevelName(LogLevel level);

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  // The context of this thread's running game; asserts that there is one.
  static Engine& Current();
  static bool HasCurrent();

  // --- frame loop
  void RunFrame(double realDeltaSeconds);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  void SetPaused(bool paused);  // the app leaving or returning to the foreground
  bool paused() const { return paused_; }
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // --- random numbers
  // Mixed into the seed of every generator that picks its own (particles, the camera
  // shake, exploding meshes), so one value (--seed) changes them all; 0 leaves them be.
  uint64_t randomSeed = 0;
  // `ownSeed` with randomSeed mixed in; never 0, at which xorshift generators stall.
  uint32_t SeedFor(uint32_t ownSeed) const;

  // --- systems
  template <class T, class... A>
  T& AddSystem(A&&... args) {
    auto s = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *s;
    systems_.push_back(std::move(s));
    systemLookups_.clear();  // a type found missing may be here now
    return ref;
  }
  // Remembered per type: game code asks for systems many times a frame.
  template <class T>
  T* GetSystem() const {
    const std::type_info* type = &typeid(T);
    for (const SystemLookup& l : systemLookups_)
      if (l.type == type) return static_cast<T*>(l.system);
    T* found = nullptr;
    for (auto& s : systems_)
      if ((found = dynamic_cast<T*>(s.get()))) break;
    systemLookups_.push_back({type, found});
    return found;
  }

  // --- objects
  // A new object under `parent` (its scene) or a root of the active scene.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(Object* obj, float delaySeconds = 0);
  void DestroyImmediate(Object* obj);
  void DontDestroyOnLoad(GameObject& go);
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);

  // Active objects of loaded scenes, in creation order.
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // Game code asks for these every frame: the components of a type are listed once
  // and kept until a component is added or freed.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
  }
  // The same into `out` (emptied first), for callers that keep a list from frame to frame.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    const auto& found = ComponentsOfType(typeid(T), &CastTo<T>);
    out.clear();
    out.reserve(found.size());
    for (const TypedComponent& m : found)
      if (IsLive(*m.component, includeInactive)) out.push_back(static_cast<T*>(m.typed));
  }
  template <class T>
  T* FindObjectOfType() const {
    for (const TypedComponent& m : ComponentsOfType(typeid(T), &CastTo<T>))
      if (IsLive(*m.component, false)) return static_cast<T*>(m.typed);
    return nullptr;
  }
  std::vector<GameObject*> LiveObjects(bool includeInactive) const;
  // A name path from a scene root ("HUD/retryBtn"), active or not.
  GameObject* FindPath(std::string_view path) const;
  std::vector<GameObject*> SceneRoots(SceneId id) const;
  size_t objectCount() const;
  // Whether c is still held by the engine (it may be waiting for destruction).
  bool Holds(const Component* c) const;

  // --- staging, for loaders: objects built while staging get no callbacks
  // until committed; a failed build discards them without a trace.
  void BeginStaging();
  void CommitStaged(SceneId into);
  void DiscardStaged();
  bool staging() const { return staging_; }

  // --- scenes
  void SetSceneSource(std::unique_ptr<SceneSource> source);
  SceneSource* sceneSource() const { return sceneSource_.get(); }
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Loads now, outside the frame loop (start-up, tests); returns the build error.
  Status LoadSceneNow(std::string_view name);
  Scene GetActiveScene() const { return active_; }
  Scene persistentScene() const { return persistent_; }
  int BuildIndexOf(std::string_view name) const;
  std::string SceneNameOf(int buildIndex) const;
  // The last scene that failed to build, with why; empty once one loads.
  const std::string& lastLoadError() const { return lastLoadError_; }
  std::function<void(const std::string& scene, const std::string& error)> onSceneLoadFailed;

  // --- delayed calls and routines (Behaviour has the friendly forms)
  void Invoke(Behaviour& b, std::string_view op, float delay, float repeat);
  void CancelInvoke(Behaviour& b, std::string_view op);  // empty op: all of b's
  bool IsInvoking(const Behaviour& b, std::string_view op) const;
  RoutineScheduler& routines() { return *routines_; }

  // Calls a registered operation by name and traces it (buttons, events, scenarios).
  Status CallByName(Component& c, std::string_view op, const nlohmann::json* arg, const char* via);

  // --- assets
  void RegisterAssetLoader(const std::string& folder, AssetLoader loader);
  Result<Asset*> FindAsset(const std::string& path);
  // The next FindAsset of each path reads it from disk again (a hot reload);
  // assets already handed out live on for the objects that hold them.
  void ForgetLoadedAssets();

  // --- services
  Preferences& prefs() { return prefs_; }
  Trace& trace() { return trace_; }
  void TraceEvent(const char* kind, const nlohmann::json& fields);
  void Log(LogLevel level, const std::string& message);
  // Told of every log line after it is written (scenario waits, tests, the HUD).
  std::vector<std::function<void(LogLevel, const std::string&)>> logListeners;
  // Refs by name path in the loaded scenes, for scenarios and run-time sets.
  RefResolver& sceneResolver();
  std::string contentDir = "content";
  std::string dataDir;
  // Hand-over queue for SDK threads: runs on the main thread at the next frame start.
  void PostToMainThread(std::function<void()> fn);

  // --- called by GameObject and Transform
  void OnActivationChanged(GameObject& go);
  void OnReparented(GameObject& go, Transform* oldParent, Transform* newParent);

 private:
  friend class GameObject;
  friend class Behaviour;
  struct Impl;
  void RunPosted();
  void RunStarts();
  void RunPhase(void (Behaviour::*callback)(), uint8_t bit, const char* name, bool afterStart);
  void RunDueCalls();
  void ApplySceneLoad();
  void FlushDestroys();
  void Awaken(GameObject& go);
  void MoveToScene(GameObject& root, SceneId scene);
  void WakeCopy(GameObject& root, Transform* parent);
  void DestroyNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void EnableBehaviour(Behaviour& b);
  void DisableBehaviour(Behaviour& b);
  void AttachComponent(GameObject& go, Component& c);
  // Built, not staged, not waiting for destruction, and active unless `includeInactive`.
  static bool IsLive(const GameObject* go, bool includeInactive) {
    return go && !go->staged_ && !go->destroyPending_ &&
           (includeInactive || go->activeInHierarchy_);
  }
  static bool IsLive(const Component& c, bool includeInactive) {
    return !c.destroyPending() && IsLive(&c.gameObject(), includeInactive);
  }
  // A component with the pointer its type's look-up hands out.
  struct TypedComponent {
    Component* component;
    void* typed;
  };
  template <class T>
  static void* CastTo(Component* c) {
    return dynamic_cast<T*>(c);
  }
  // Every held component `cast` accepts, in object then component order, live or not.
  const std::vector<TypedComponent>& ComponentsOfType(std::type_index type,
                                                      void* (*cast)(Component*)) const;
  void ComponentsChanged();

  std::unique_ptr<Impl> impl_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  struct SystemLookup {
    const std::type_info* type;
    void* system;  // as T*, or null when there is none
  };
  mutable std::vector<SystemLookup> systemLookups_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<SceneSource> sceneSource_;
  TimeState time_;
  Preferences prefs_;
  Trace trace_;
  Scene active_;
  Scene persistent_;
  std::string lastLoadError_;
  bool staging_ = false;
  bool paused_ = false;
  bool quitRequested_ = false;
};

inline Engine& engine() { return Engine::Current(); }

}  // namespace rf
