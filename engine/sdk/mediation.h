// Offline stand-in for the mediation ad SDK: initialisation, a self-refreshing
// bottom banner, interstitial and app-open ads, the debugging screen, and a
// revenue notification per paid impression. Every notification arrives on the
// main thread at a frame start, kAdLatency real seconds or more after the call
// behind it, never inside that call. The profile decides the outcomes
// (docs/sdk.md): mediation.*, ads.close.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/sdk/ad_common.h"
#include "engine/sdk/ad_values.h"
#include "engine/sdk/stand_in.h"

namespace rf::sdk {

// The SDK's error codes, with the numbers it reports.
enum class MediationErrorCode : int32_t {
  Unspecified = -1,
  NoFill = 204,
  AdLoadFailed = -5001,
  AdDisplayFailed = -4205,
  AdNotReady = -24,
};
const char* MediationErrorCodeName(MediationErrorCode code);

struct MediationErrorInfo {
  MediationErrorCode code = MediationErrorCode::Unspecified;
  std::string message;
};

enum class MediationBannerPosition { TopCenter, BottomCenter };

using MediationAdEvent = SdkEvent<std::string, MediationAdInfo>;
using MediationErrorEvent = SdkEvent<std::string, MediationErrorInfo>;

class Mediation final : public StandIn {
 public:
  explicit Mediation(Engine& engine);
  void BeginFrame() override;

  // --- start-up
  void SetSdkKey(const std::string& key);
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }
  SdkEvent<> OnSdkInitializedEvent;

  // --- banner: loads when created, reloads every mediation.banner.refresh s
  void CreateBanner(const std::string& adUnit, MediationBannerPosition position);
  void SetBannerBackgroundColor(const std::string& adUnit, Color color);
  void SetBannerExtraParameter(const std::string& adUnit, const std::string& key,
                               const std::string& value);
  void ShowBanner(const std::string& adUnit);
  void HideBanner(const std::string& adUnit);
  void DestroyBanner(const std::string& adUnit);
  MediationAdEvent OnBannerAdLoadedEvent, OnBannerAdRevenuePaidEvent, OnBannerAdClickedEvent;
  MediationErrorEvent OnBannerAdLoadFailedEvent;

  // --- interstitial
  void LoadInterstitial(const std::string& adUnit);
  bool IsInterstitialReady(const std::string& adUnit);
  void ShowInterstitial(const std::string& adUnit);
  MediationAdEvent OnInterstitialLoadedEvent, OnInterstitialDisplayedEvent,
      OnInterstitialHiddenEvent, OnInterstitialClickedEvent, OnInterstitialAdRevenuePaidEvent;
  MediationErrorEvent OnInterstitialLoadFailedEvent;
  SdkEvent<std::string, MediationErrorInfo, MediationAdInfo> OnInterstitialAdFailedToDisplayEvent;

  // --- app-open
  void LoadAppOpenAd(const std::string& adUnit);
  bool IsAppOpenAdReady(const std::string& adUnit);
  void ShowAppOpenAd(const std::string& adUnit);
  MediationAdEvent OnAppOpenAdLoadedEvent, OnAppOpenAdDisplayedEvent, OnAppOpenAdHiddenEvent,
      OnAppOpenAdClickedEvent, OnAppOpenAdRevenuePaidEvent;
  MediationErrorEvent OnAppOpenAdLoadFailedEvent;

  void ShowMediationDebugger();

  // --- the screen, for a window and the developer panel
  // With a window the player closes full-screen ads; headless they close
  // themselves after ads.close seconds.
  bool playerCloses = false;
  std::optional<BannerStrip> VisibleBanner() const;
  // Its height (0: none), asked every frame by the HUD.
  float VisibleBannerHeight() const;
  const std::optional<FullScreenView>& fullScreen() const { return showing_; }
  void CloseFullScreen();  // the player's close button
  void ClickFullScreen();  // the player taps the ad
  bool debuggerOpen = false;

 private:
  struct Banner {
    int generation = 0;  // a new creation outdates the old one's timers
    bool loaded = false, visible = false, impressed = false;
    MediationBannerPosition position = MediationBannerPosition::BottomCenter;
  };
  enum class Format { Interstitial, AppOpen };
  struct FullScreenAd {
    bool loading = false, ready = false;
  };
  struct Showing {
    Format format;
    std::string adUnit;
  };

  void LoadBanner(const std::string& adUnit, int generation);
  void CountBannerImpression(const std::string& adUnit);
  void Load(Format format, const std::string& adUnit);
  void Show(Format format, const std::string& adUnit);
  void Open(Format format, const std::string& adUnit);
  void Hide();
  MediationAdInfo Info(const std::string& adUnit, const std::string& format) const;
  // Raises `event` and writes its trace line.
  void Notify(const MediationAdEvent& event, const char* name, const std::string& adUnit,
              const MediationAdInfo& info);
  void Notify(const MediationErrorEvent& event, const char* name, const std::string& adUnit,
              const MediationErrorInfo& error);
  void After(double seconds, std::function<void()> fn);

  bool initialized_ = false, initializing_ = false;
  std::string key_;
  std::map<std::string, Banner> banners_;
  std::map<std::string, FullScreenAd> interstitials_, appOpens_;
  std::map<std::string, FillPlan> plans_;  // by profile key
  std::optional<FullScreenView> showing_;
  std::optional<Showing> showingAd_;
  DueCalls due_;
};

Mediation& MediationSdk();

}  // namespace rf::sdk
