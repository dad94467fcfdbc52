// The panel shown while an ad loads: it removes its own object 0.3 s after it
// becomes active, whatever else happens.
#pragma once

#include "engine/core/engine.h"

class DestroyAdsLoadPannel : public rf::Behaviour {
 public:
  void OnEnable() override;
};
