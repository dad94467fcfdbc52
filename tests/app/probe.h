// A behaviour for scenario tests: fields of each kind, operations with and
// without an argument, a delayed log line, a class-level field.
#pragma once

#include <string>

#include "engine/core/game_api.h"
#include "engine/sdk/profile.h"

namespace rf::testing {

class Probe : public Behaviour {
 public:
  int count = 0;
  float speed = 1;  // metres per second
  std::string label;
  Vector3 offset;
  Ref<GameObject> buddy;
  bool announce = false;   // log "probe LABEL started" from Start
  int streamPerFrame = 0;  // backend events sent every frame, numbered from 0
  int streamed = 0;
  static float gravityScale;

  void Start() override {
    if (announce) Debug::Log("probe " + label + " started");
  }

  void Update() override {
    for (int i = 0; i < streamPerFrame; ++i, ++streamed)
      sdk::TraceCall("backend", "LogEvent",
                     {{"name", "probe_event"}, {"params", {{"n", streamed}}}});
  }

  void Stream(int perFrame) { streamPerFrame = perFrame; }
  void Bump() { ++count; }
  void Add(int n) { count += n; }
  void Say(std::string text) { Debug::Log(text); }
  void SayLater() { Invoke("Shout", 0.5f); }  // game seconds
  void Shout() { Debug::Log("shout from " + gameObject().name); }
  void Save() { PlayerPrefs::SetInt("probe.count", count); }
  void Forget() { PlayerPrefs::DeleteKey("probe.count"); }
  void ReadSdk(std::string key) { Debug::Log(key + "=" + sdk::Profile().Get(key, "(unset)")); }
  void Recall() { count = PlayerPrefs::GetInt("probe.count", -1); }
  void Go(std::string scene) { SceneManager::LoadScene(scene); }
  void GoAsync(std::string scene) { SceneManager::LoadSceneAsync(scene); }
  void Quit() { engine().RequestQuit(); }
  void OnApplicationPause(bool paused) override { Debug::Log(paused ? "paused" : "resumed"); }
};

}  // namespace rf::testing
