// Sits in the start-up scene; its one job is to start the game-analytics SDK.
#pragma once

#include "engine/core/engine.h"

class ABTestController : public rf::Behaviour {
 public:
  void Awake() override;
};
