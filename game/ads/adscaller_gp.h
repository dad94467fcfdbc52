// An ad placement marker on a screen: its settings are authored in the scene
// and drive no ad of their own.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"

class Adscaller_GP : public rf::Behaviour {
 public:
  bool isMaxAd = false, isLoading = false, isDelay = false;
  int32_t delayTime = 0;
};
