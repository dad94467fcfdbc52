// Brings the backend SDK up at start-up: checks its dependencies, switches
// analytics on, registers the remote-configuration defaults, fetches and
// activates the server's values and copies them into GlobalConstant, and
// reports once whether the device is online. Survives scene changes.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/sdk/backend.h"

class firebasecall : public rf::Behaviour {
 public:
  static inline rf::Ref<firebasecall> Instance;  // the first one created

  // The dependency check's result; 0 is available. Until it is known: the
  // catch-all status of an unavailable dependency.
  int32_t dependencyStatus = static_cast<int32_t>(rf::sdk::DependencyStatus::UnavailableOther);
  bool firebaseInitialized = false;  // set once the backend is up; never cleared

  void Awake() override;

  void OnFireBase();
  void InitializeFirebase();
  rf::sdk::Task<rf::sdk::Unit> FetchDataAsync();
  void FetchComplete(const rf::sdk::Task<rf::sdk::Unit>& fetchTask);
  void GetRemoteData();
  void CheckInterNet();
};
