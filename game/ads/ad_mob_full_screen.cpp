// The ad-network manager's full-screen formats: the app-open ad shown when
// the player comes back, the interstitial and the rewarded ad (offered to
// controls only), and the ad inspector.
#include "engine/core/game_api.h"
#include "game/ads/ad_mob.h"
#include "game/ads/ad_mob_handlers.h"
#include "game/ads/ad_mob_revenue.h"
#include "game/ads/ads_manager_calls.h"
#include "game/ads/memory_checker.h"
#include "game/analytics/firebasecall.h"
#include "game/flow/global_constant.h"

using namespace rf;
using ads::BackendReady;
using ads::IfAlive;

// ---------------------------------------------------------------- app-open

void AdMob::RequestAndLoadAppOpenAd() {
  // Both conditions are tested before the present ad is touched, so a refused request leaves a
  // loaded ad usable.
  if (!BackendReady() || !GlobalConstant::isAppOpen) return;
  if (appOpenAd) {
    appOpenAd->Destroy();
    appOpenAd.reset();
  }
  // From here until the callback the slot is empty, and this flag keeps ShowAppOpenAd from
  // starting a second load in the meantime.
  isRequesting = true;
  if (!settingsLoaded_) {  // the load cannot start without its ad unit
    isRequesting = false;
    return;
  }
  sdk::AdNetworkSdk().LoadAppOpenAd(
      appOpenID, sdk::AdRequest{},
      IfAlive(this, [](AdMob& m, const std::shared_ptr<sdk::AppOpenAd>& ad,
                       const std::optional<sdk::AdError>& error) {
        // After an error the slot stays empty from the reset above. The flag is cleared in both
        // outcomes, so the next ShowAppOpenAd can ask again.
        if (!error) m.appOpenAd = ad;
        m.isRequesting = false;
      }));
}

void AdMob::ShowAppOpenAd() {
  if (!GlobalConstant::isAppOpen || isShowingAd || isCollapsibleBannerOpened) return;
  if (!appOpenAd) {
    // An ad requested here is not shown when it arrives; it waits for the next call.
    if (!isRequesting) RequestAndLoadAppOpenAd();
    return;
  }
  // Handlers go on before Show so that its events are not missed. Repeating this for the same ad
  // is harmless because AddAppOpenHandlers remembers the last ad it handled.
  AddAppOpenHandlers(*appOpenAd);
  if (!appOpenAd->CanShowAd()) {
    RequestAndLoadAppOpenAd();
    return;
  }
  // OnForeground calls this method only once the marker is 1, so this branch matters to direct
  // callers. With the marker at 0, the first call stores 1 and shows nothing, and the ad stays
  // loaded for the second call.
  if (PlayerPrefs::GetInt("ABTestAppOpen", 0) != 1) {
    PlayerPrefs::SetInt("ABTestAppOpen", 1);
    Debug::Log("IMHere");
    return;
  }
  appOpenAd->Show();
  // The mediation banner is taken down while the ad covers the game; the closed and failed
  // handlers bring it back.
  if (ads::AdsManagerRegistered()) ads::HideBanner();
}

// Once per ad: a second show attempt on the same ad must not double its
// close handling and its revenue report.
void AdMob::AddAppOpenHandlers(sdk::AppOpenAd& ad) {
  // The weak pointer locks to null once its ad is gone, so a new ad that happens to get the same
  // address is not mistaken for the old one.
  if (appOpenHandled_.lock().get() == &ad) return;
  appOpenHandled_ = ad.weak_from_this();
  ad.OnAdFullScreenContentOpened += [] {
    if (ads::AdsManagerRegistered()) ads::HideBanner();
  };
  ad.OnAdFullScreenContentClosed += IfAlive(this, [](AdMob& m) {
    m.isInterstialAdPresent = true;
    if (ads::AdsManagerRegistered()) ads::ShowBanner();
    // The next ad is requested as soon as this one closes, so that one can be ready for the
    // player's next return.
    m.RequestAndLoadAppOpenAd();
  });
  ad.OnAdFullScreenContentFailed += IfAlive(this, [](AdMob& m, const sdk::AdError&) {
    m.isInterstialAdPresent = false;
    // No new ad is requested on this path; the next ShowAppOpenAd checks CanShowAd and requests
    // one if needed.
    if (ads::AdsManagerRegistered()) ads::ShowBanner();
  });
  ad.OnAdPaid += [](const sdk::AdValue& v) {
    ReportAdNetworkRevenue(v, "AppOpen", AppmetricaAnalytics::AppOpen, "App_Open");
  };
}

bool AdMob::IsAppOpenAdAvailable() {
  return appOpenAd && appOpenAd->CanShowAd() &&
         std::chrono::system_clock::now() < appOpenExpireTime;
}

void AdMob::DestroyAppOpenAd() {
  if (appOpenAd) appOpenAd->Destroy();
  // With the slot empty, a later ShowAppOpenAd starts a new request instead of trying the
  // destroyed ad.
  appOpenAd.reset();
}

// ---------------------------------------------------------------- interstitial

void AdMob::RequestAndLoadInterstitialAd() {
  if (!MemoryChecker::isRamAvailable() || !settingsLoaded_) return;
  if (interstitialAd) interstitialAd->Destroy();  // kept until a new one loads
  sdk::AdNetworkSdk().LoadInterstitialAd(
      interstitialID, sdk::AdRequest{},
      IfAlive(this, [](AdMob& m, const std::shared_ptr<sdk::InterstitialAd>& ad,
                       const std::optional<sdk::AdError>& error) {
        if (!error && ad) m.OnInterstitialLoaded(ad);
      }));
}

// The ad must not be null, which the load callback checks. This runs once per load, so the
// handlers need no guard against being added twice.
void AdMob::OnInterstitialLoaded(std::shared_ptr<sdk::InterstitialAd> ad) {
  interstitialAd = std::move(ad);
  interstitialAd->OnAdFullScreenContentOpened +=
      IfAlive(this, [](AdMob& m) { m.isInterstialAdPresent = true; });
  interstitialAd->OnAdFullScreenContentClosed += IfAlive(this, [](AdMob& m) {
    // The next load comes first, so the early return below, taken when no big banner is up, does
    // not skip it.
    m.RequestAndLoadInterstitialAd();
    if (!m.IsBigBannerEnable) return;
    if (m.bigBannerView) m.bigBannerView->Hide();
    m.IsBigBannerEnable = false;
  });
  interstitialAd->OnAdFullScreenContentFailed +=
      IfAlive(this, [](AdMob& m, const sdk::AdError&) { m.RequestAndLoadInterstitialAd(); });
  interstitialAd->OnAdPaid += [](const sdk::AdValue& v) {
    ReportAdNetworkRevenue(v, "Interstitial", AppmetricaAnalytics::Interstitial, "interstitial");
  };
}

void AdMob::ShowInterstitial() {
  if (!MemoryChecker::isRamAvailable()) return;
  // This call only starts a load, and OnInterstitialLoaded does not show the ad, so the player
  // sees it at a later call at the earliest.
  if (!interstitialAd || !interstitialAd->CanShowAd()) {
    RequestAndLoadInterstitialAd();
    return;
  }
  isInterstialAdPresent = true;
  interstitialAd->Show();
  // Reached only after Show has been called; the early returns above leave the gate as it is.
  ads::ClearInterstitialGate();
}

void AdMob::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
}

// ---------------------------------------------------------------- rewarded

void AdMob::RequestAndLoadRewardedAd() {
  if (!GlobalConstant::isRewarded || !settingsLoaded_) return;
  sdk::AdNetworkSdk().LoadRewardedAd(
      rewardedID, sdk::AdRequest{},
      IfAlive(this, [](AdMob& m, const std::shared_ptr<sdk::RewardedAd>& ad,
                       const std::optional<sdk::AdError>& error) {
        // After a failed load nothing changes: the earlier rewarded ad, if there is one, stays in
        // place and no retry is made.
        if (!error && ad) m.OnRewardedLoaded(ad);
      }));
}

void AdMob::OnRewardedLoaded(std::shared_ptr<sdk::RewardedAd> ad) {
  rewardedAd = std::move(ad);
  // Closing the ad starts the next load, which replaces the used ad when it arrives.
  rewardedAd->OnAdFullScreenContentClosed +=
      IfAlive(this, [](AdMob& m) { m.RequestAndLoadRewardedAd(); });
  rewardedAd->OnAdPaid += [](const sdk::AdValue& v) {
    ReportAdNetworkRevenue(v, "Rewarded", AppmetricaAnalytics::Rewarded, "rewarded");
  };
}

void AdMob::ShowRewardedAdmob() {
  // With the switch off, the request returns at its own check, so the call does nothing. With the
  // switch on and no ad, it starts a load and shows nothing this time.
  if (!rewardedAd || !GlobalConstant::isRewarded) {
    RequestAndLoadRewardedAd();
    return;
  }
  // The reward grants nothing in the game.
  rewardedAd->Show(
      IfAlive(this, [](AdMob& m, const sdk::Reward&) { m.isInterstialAdPresent = true; }));
}

// ---------------------------------------------------------------- inspector

void AdMob::OpenAdInspector() {
  // The result is ignored, so a failure to open the inspector is not logged here.
  sdk::AdNetworkSdk().OpenAdInspector([](const std::optional<sdk::AdError>&) {});
}
