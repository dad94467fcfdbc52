// Answers "can the internet be reached?" by pinging a public address (the
// setting pingAddress of content/settings/network.json): yes when the reply
// comes within timeOut game seconds and took under 120 ms.
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/platform/ping.h"

class CheckInternetPing_GP : public rf::Behaviour {
 public:
  using Answer = std::function<void(bool reachable, const rf::Ping& ping)>;

  static inline rf::Ref<CheckInternetPing_GP> _instance;
  float timeOut = 1;   // game seconds a ping may take
  float tempTime = 0;  // waited so far by the running ping
  bool busy = false;   // a ping of CheckInternetConnection is under way

  void Awake() override;
  // Ignored (the answer never comes) while an earlier one is under way.
  void CheckInternetConnection(Answer answer);

 private:
  void CheckPing(const std::string& address, Answer answer);
  rf::Routine PingRoutine(std::string address, Answer answer);
  std::string address_;
};
