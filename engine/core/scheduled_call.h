// A scene event: calls an operation by name on a component some seconds after
// this object starts (game time). Lets scene files sequence hand-overs, such
// as enabling the game manager when the start-up overlay has been shown.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace rf {

class ScheduledCall : public Behaviour {
 public:
  Ref<Component> target;
  std::string op;
  float delay = 0;  // seconds of game time after Start

  void Start() override { StartCoroutine(Run()); }

 private:
  Routine Run() {
    co_await WaitForSeconds(delay);
    if (target) engine().CallByName(*target, op, nullptr, "scheduled call");
  }
};

}  // namespace rf
