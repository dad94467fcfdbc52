// What the ad-network manager's parts share: handlers that outlive no manager,
// and whether the backend SDK is up.
#pragma once

#include "engine/core/engine.h"
#include "game/ads/ad_mob.h"
#include "game/analytics/firebasecall.h"

namespace ads {

// Handlers of a manager destroyed meanwhile are dropped.
template <class F>
auto IfAlive(AdMob* self, F fn) {
  return [ref = rf::Ref<AdMob>(self), fn](const auto&... args) {
    if (AdMob* m = ref.get()) fn(*m, args...);
  };
}

inline bool BackendReady() {
  firebasecall* fb = firebasecall::Instance.get();
  return fb && fb->firebaseInitialized;
}

}  // namespace ads
