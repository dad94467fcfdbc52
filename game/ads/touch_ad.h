// The interstitial gate between levels: counts game seconds since the last
// interstitial it caused and, when the level flow moves on, shows the
// mediation interstitial once more than GlobalConstant.interstitialLevelTime
// seconds have passed and one is ready; otherwise the flow goes on at once.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/engine.h"

class TouchAd : public rf::Behaviour {
 public:
  static inline rf::Ref<TouchAd> Instance;
  float AdCountAB = 0;  // game seconds since creation or the last gate interstitial
  int32_t LoseCounter = 0;
  bool IsABTime = false;  // the gate chose to show; cleared once the ad shows

  void Awake() override;
  void Update() override;
  void InterShowForABTest(const std::string& placement);
};
