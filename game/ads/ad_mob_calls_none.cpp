// A build without the ad-network manager: nothing is registered, so every
// call finds no AdMob and does nothing.
#include "game/ads/ad_mob_calls.h"

namespace ads {

bool AdMobRegistered() { return false; }
bool IsCollapsibleBannerOpened() { return false; }
bool IsCollapsibleBannerRequested() { return false; }
void HideStandardBanner() {}
void HideCollapsBanner() {}
void ShowCollapsibleBanner() {}
void RequestCollapsibleBannerAd() {}
void ShowAppOpenAd() {}

}  // namespace ads
