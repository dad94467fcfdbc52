// What every SDK stand-in shares: it knows the main thread, and its trace
// lines reach the trace in call order from there. A call from another thread
// (ad SDKs report paid impressions on their own threads) is handed over to
// the main thread and traced at the start of the next frame.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/engine.h"

namespace rf::sdk {

class StandIn : public EngineSystem {
 public:
  StandIn(Engine& engine, std::string name);
  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }
  const std::string& name() const { return name_; }
  // An info log line, written on the main thread: for callers on SDK threads.
  void LogOnMainThread(const std::string& message);

 protected:
  void Call(const std::string& call, nlohmann::json args = nlohmann::json::object());
  void Callback(const std::string& cb, nlohmann::json args = nlohmann::json::object());
  // A log line from the stand-in, on the main thread as Call.
  void Warn(const std::string& message);
  Engine& engine_;

 private:
  void OnMain(std::function<void()> fn);
  std::string name_;
  std::thread::id mainThread_;
};

// The engine's stand-in of type T, added on first use (from the main thread).
template <class T>
T& StandInOf(Engine& engine) {
  if (T* s = engine.GetSystem<T>()) return *s;
  return engine.AddSystem<T>(engine);
}

}  // namespace rf::sdk
