// What the ad-network manager asks of the mediation ad manager and of the
// interstitial gate. Each call does nothing (or answers false) while no
// mediation manager or gate is registered.
#pragma once

namespace ads {

bool AdsManagerRegistered();  // AdsManager.Insatance exists
void ShowBanner();            // AdsManager.ShowBanner: the banner arbitration
void HideBanner();            // AdsManager.HideBanner
bool IsMaxBannerAvailable();  // AdsManager.Insatance.isMaxBannerAvailable
bool IsMaxBannerShowing();    // AdsManager.Insatance.IsMaxBannerShowing
// An interstitial of the ad network is on screen: when TouchAd.Instance's
// IsABTime is true, its AdCountAB becomes 0 and IsABTime false.
void ClearInterstitialGate();
// The mediation app-open ad, for the developer panel: AdsManager's
// InitializeAppOpen and ShowAdIfReady.
void InitializeMediationAppOpen();
void ShowMediationAppOpen();

}  // namespace ads
