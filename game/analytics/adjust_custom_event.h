// The attribution half of the mediation revenue report, on its own. Nothing
// in the game calls it.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/sdk/ad_values.h"

class AdjustCustomEvent : public rf::Behaviour {
 public:
  static inline rf::Ref<AdjustCustomEvent> Instance;  // the newest one

  void Awake() override { Instance = this; }
  void SendMaxRevEvent(const std::string& adUnitId, const rf::sdk::MediationAdInfo& impressionData);
};
