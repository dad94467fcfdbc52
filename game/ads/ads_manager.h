// The mediation ad manager, for the whole run of the app: starts the
// mediation SDK, keeps one interstitial loaded (failed loads retried after 2,
// 4, 8, ... s), shows it when the interstitial gate asks and hands the level
// flow back to GameManager.NewLoadScene when it closes, forwards every paid
// impression to the revenue reporters, and owns the banner arbitration:
// ShowBanner shows the mediation banner or the ad-network collapsible one,
// HideBanner hides the mediation banner and the ad-network banners.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/sdk/mediation.h"

class AdsManager : public rf::Behaviour {
 public:
  // From content/settings/mediation.json where the scene leaves them empty.
  std::string MaxSdkKey;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;  // nothing loads rewarded ads
  std::string BannerAdUnitId;
  std::string MRecAdUnitId;  // nothing loads medium rectangles
  std::string AppOpenAdUnitId;

  bool IsRewardedLoaded = false, isMRecShowing = false;
  int32_t interstitialRetryAttempt = 0;  // load failures since the last success
  int32_t rewardedRetryAttempt = 0;
  static inline rf::Ref<AdsManager> Insatance;
  rf::Ref<rf::GameObject> Loading;
  bool isMaxBannerAvailable = false;  // lets the ad-network banners' failures fall back here
  bool IsMaxBannerShowing = false;    // set once ShowBanner has shown the mediation banner
  bool DebugEnable = false;           // opens the SDK's debugging screen once it is up
  static inline bool isShowCollapsibleBanner = false;
  bool isIAdLoaded = false;
  bool isStaticAd = false;
  bool isInterLoaded = false;  // an interstitial is loaded and not yet shown
  bool RewardedGiven = false;
  bool isFirstTimeCall = false;
  // Set before this manager shows a full-screen ad; the next resume clears it.
  static inline bool isInterstialAdPresent = true;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  void InitializeBannerAds();
  void ShowBanner();
  void HideBanner();
  void hideOnlyMaxBanner();
  void InitializeInterstitialAds();
  void LoadInterstitial();
  bool CheckInterstitialAdReady();
  void ShowInt(const std::string& placement);
  void ShowInterstitial(const std::string& placement);
  void InitializeAppOpen();
  void LoadAppOpen();
  void ShowAdIfReady();
  void ShowLogs(const std::string& message);

 private:
  using Info = rf::sdk::MediationAdInfo;
  using ErrorInfo = rf::sdk::MediationErrorInfo;
  void LoadSettings();
  void OnSdkInitialized();
  void OnBannerAdLoadedEvent(const std::string& adUnitId, const Info& adInfo);
  void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
  void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const Info& adInfo);
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const Info& adInfo);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
  void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const ErrorInfo& errorInfo,
                                        const Info& adInfo);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const Info& adInfo);
  void OnInterstitialAdRevenuePaidEvent(const std::string& adUnitId, const Info& adInfo);
  void OnAppopenLoadedEvent(const std::string& adUnitId, const Info& adInfo);
  void OnAppOpenDisplayedEvent(const std::string& adUnitId, const Info& adInfo);
  void OnAppopenLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
  void OnAppopenClickedEvent(const std::string& adUnitId, const Info& adInfo);
  void OnAppOpenAdRevenuePaidEvent(const std::string& adUnitId, const Info& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const Info& adInfo);
  void ContinueLevelFlow();
  void JoinRevenueReport(rf::sdk::MediationAdEvent& event);
  void CreateBanner();
  void ReloadSpentInterstitial();
  bool handingToCollapsible_ = false;  // inside ShowBanner's call into the collapsible banner
};
