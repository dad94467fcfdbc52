/*
 * Forwards plain function calls to the registered AdsManager and to the TouchAd gate, so callers
 * need neither class. The manager is looked up afresh on every call, never kept.
 */
#include "game/ads/ads_manager_calls.h"

#include "game/ads/ads_manager.h"
#include "game/ads/touch_ad.h"

namespace ads {

namespace {
AdsManager* Registered() { return AdsManager::Insatance.get(); }
}  // namespace

bool AdsManagerRegistered() { return Registered() != nullptr; }

void ShowBanner() {
  if (AdsManager* m = Registered()) m->ShowBanner();
}

void HideBanner() {
  if (AdsManager* m = Registered()) m->HideBanner();
}

bool IsMaxBannerAvailable() { return Registered() && Registered()->isMaxBannerAvailable; }
bool IsMaxBannerShowing() { return Registered() && Registered()->IsMaxBannerShowing; }

void ClearInterstitialGate() {
  TouchAd* gate = TouchAd::Instance.get();
  // A gate whose IsABTime is false keeps its AdCountAB, so a count under way isn't lost.
  if (!gate || !gate->IsABTime) return;
  gate->AdCountAB = 0;
  gate->IsABTime = false;
}

void InitializeMediationAppOpen() {
  if (AdsManager* m = Registered()) m->InitializeAppOpen();
}

void ShowMediationAppOpen() {
  if (AdsManager* m = Registered()) m->ShowAdIfReady();
}

}  // namespace ads
