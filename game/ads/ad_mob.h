// The ad-network manager: starts the ad-network SDK, keeps the collapsible,
// standard and big banners at the bottom of the screen (the banner choice is
// made with the mediation manager's arbitration), and the app-open,
// interstitial and rewarded ads. The app-open ad shows when the player comes
// back to the game. Ad units come from content/settings/adnetwork.json.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sdk/ad_network.h"
#include "game/ads/ad_mob_types.h"

class AdMob : public rf::Behaviour {
 public:
  using RequestFloorType = ::RequestFloorType;

  std::string collapsBannerID, bannerID, BigBannerID;
  std::string interstitialID, rewardedID, appOpenID;
  std::string appId;
  bool isInterstialAdPresent = false;
  RequestFloorType FloorType = RequestFloorType::High;
  BannerSize RectbannerSize = BannerSize::Banner;
  rf::sdk::AdSize adSize, adSizeRect;
  std::chrono::hours APPOPEN_TIMEOUT{4};
  std::chrono::system_clock::time_point appOpenExpireTime =
      std::chrono::system_clock::time_point::min();  // never stamped
  std::shared_ptr<rf::sdk::AppOpenAd> appOpenAd;
  std::shared_ptr<rf::sdk::BannerView> bannerView, bigBannerView, bigBannerView2;
  std::shared_ptr<rf::sdk::BannerView> collapsibleBannerView;
  std::shared_ptr<rf::sdk::InterstitialAd> interstitialAd;
  std::shared_ptr<rf::sdk::RewardedAd> rewardedAd, rewardedInterstitialAd;
  bool IsAdmobBannerShowing = false;
  static inline rf::Ref<AdMob> Instance;
  BannerPosition bannerPosition = BannerPosition::Bottom;
  BannerPosition rectbannerPosition = BannerPosition::Bottom;
  BannerSize bannerSize = BannerSize::Banner;
  BigBannerPosition BigbannerPosition = BigBannerPosition::Bottom;
  BannerSize rectbannerSize = BannerSize::Banner;
  static inline bool isCollapsibleBannerRequested = false;
  static inline bool isCollapsibleBannerLoaded = false;
  static inline bool isCollapsibleBannerOpened = false;
  bool Once = false;
  bool isShowingAd = false;
  bool isRequesting = false;
  bool BigBannerLoaded = false;
  bool IsBigBannerEnable = false;

  void Awake() override;
  void Start() override;
  void HandleInitCompleteAction(const rf::sdk::InitializationStatus& status);

  // Banners.
  void RequestCollapsibleBannerAd();
  void ShowCollapsibleBanner();
  void HideCollapsBanner();
  void RequestBannerAd();
  void ShowBanner();
  void ShowWithoutRequestBanner();
  void HideBanner();
  void RequestBigBanner();
  void ShowBigbanner();
  void HideBigBanner(bool isCallfromAppOpen);
  void DestroyBigBanner() {}
  void BannerSpecs();

  // Full-screen formats.
  void RequestAndLoadAppOpenAd();
  void ShowAppOpenAd();
  void OnAppStateChanged(rf::sdk::AppState state);  // the SDK's thread
  bool IsAppOpenAdAvailable();
  void DestroyAppOpenAd();
  void RequestAndLoadInterstitialAd();
  void ShowInterstitial();
  void DestroyInterstitialAd();
  void RequestAndLoadRewardedAd();
  void ShowRewardedAdmob();
  void OpenAdInspector();
  void LoadUmpScene() {}

 private:
  // On the SDK's worker thread: log and queue the rest for the next frame,
  // where the manager is looked at again (it may be gone by then).
  static void PostInitComplete(rf::sdk::AdNetwork& network, rf::Ref<AdMob> self);
  static void PostAppState(rf::sdk::AdNetwork& network, rf::Ref<AdMob> self,
                           rf::sdk::AppState state);
  void LoadAds();
  void OnForeground(rf::sdk::AppState state);
  void EndCollapsibleBanner();
  void AddCollapsibleHandlers(rf::sdk::BannerView& view);
  void AddStandardHandlers(rf::sdk::BannerView& view);
  void AddBigBannerHandlers(rf::sdk::BannerView& view);
  void AddAppOpenHandlers(rf::sdk::AppOpenAd& ad);
  void OnInterstitialLoaded(std::shared_ptr<rf::sdk::InterstitialAd> ad);
  void OnRewardedLoaded(std::shared_ptr<rf::sdk::RewardedAd> ad);
  bool IsAdAvailable() const { return appOpenAd != nullptr; }
  void PrintStatus(const std::string&) {}
  bool settingsLoaded_ = false;
  std::vector<std::string> testDeviceIds_;
  std::weak_ptr<rf::sdk::AppOpenAd> appOpenHandled_;  // the app-open ad given handlers
};
