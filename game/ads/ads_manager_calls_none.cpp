// No mediation manager in this build: every call finds none registered.
#include "game/ads/ads_manager_calls.h"

namespace ads {

bool AdsManagerRegistered() { return false; }
void ShowBanner() {}
void HideBanner() {}
bool IsMaxBannerAvailable() { return false; }
bool IsMaxBannerShowing() { return false; }
void ClearInterstitialGate() {}
void InitializeMediationAppOpen() {}
void ShowMediationAppOpen() {}

}  // namespace ads
