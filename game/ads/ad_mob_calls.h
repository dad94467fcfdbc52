// What the mediation ad manager, the level controller and the win road read
// and call of the ad-network manager AdMob, as plain functions: each one acts
// on AdMob.Instance (or AdMob's class-level flags) and does nothing when no
// AdMob is registered.
#pragma once

namespace ads {

bool AdMobRegistered();               // AdMob.Instance exists
bool IsCollapsibleBannerOpened();     // AdMob.isCollapsibleBannerOpened
bool IsCollapsibleBannerRequested();  // AdMob.isCollapsibleBannerRequested
void HideStandardBanner();            // hides AdMob.bannerView when there is one
void HideCollapsBanner();             // AdMob.HideCollapsBanner()
void ShowCollapsibleBanner();         // AdMob.ShowCollapsibleBanner()
void RequestCollapsibleBannerAd();    // AdMob.RequestCollapsibleBannerAd()
void ShowAppOpenAd();                 // AdMob.ShowAppOpenAd()

}  // namespace ads
