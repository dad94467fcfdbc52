// A behaviour that writes every callback it receives to a shared list.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace rf::testing {

inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class Recorder : public Behaviour {
 public:
  std::string id = "r";
  bool recordFrames = true;
  void Note(const char* what) { Log().push_back(id + "." + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (recordFrames) Note("FixedUpdate");
  }
  void Update() override {
    if (recordFrames) Note("Update");
  }
  void LateUpdate() override {
    if (recordFrames) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
};

inline Recorder& AddRecorder(GameObject& go, std::string id, bool frames = false) {
  // The id is set before the callbacks can run only when the object is staged or
  // inactive; tests that need Awake under the right id create inactive objects.
  auto& r = go.AddComponent<Recorder>();
  r.id = std::move(id);
  r.recordFrames = frames;
  return r;
}

}  // namespace rf::testing
