// Offline stand-in for the ad-network SDK: start-up, banners (standard,
// collapsible, medium rectangle), app-open, interstitial and rewarded ads, the
// ad inspector, and the app-state notification. As the real SDK does, it
// completes its initialisation and raises the app-state notification on its
// own worker thread; PostToNextFrame is how a handler gets back to the main
// thread. Every other notification arrives on the main thread at a frame
// start, never inside the call behind it. The profile decides the outcomes
// (docs/sdk.md): adnetwork.*, ads.close.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/sdk/ad_common.h"
#include "engine/sdk/ad_network_types.h"
#include "engine/sdk/ad_values.h"
#include "engine/sdk/stand_in.h"
#include "engine/sdk/worker_thread.h"

namespace rf::sdk {

class AdNetwork;

// A banner handle: starts visible, loads when given a request.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(AdNetwork& sdk, int id, std::string adUnit, AdSize size, AdPosition position);
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  SdkEvent<> OnBannerAdLoaded, OnAdImpressionRecorded, OnAdClicked, OnAdFullScreenContentOpened,
      OnAdFullScreenContentClosed;
  SdkEvent<AdError> OnBannerAdLoadFailed;
  SdkEvent<AdValue> OnAdPaid;

  // The person: a collapsible banner opens over the game and closes again.
  void Expand();
  void Collapse();
  void Click();

  int id() const { return id_; }
  const AdSize& size() const { return size_; }
  bool visible() const { return visible_ && !destroyed_; }
  bool loaded() const { return loaded_; }
  bool collapsible() const { return collapsible_; }
  bool expanded() const { return expanded_; }
  bool destroyed() const { return destroyed_; }
  // On screen with an ad: how a window draws it.
  std::optional<BannerStrip> Strip() const;
  // "collapsible", "bigbanner" or "banner": which profile keys it follows.
  const char* kind() const;

 private:
  friend class AdNetwork;
  void Loaded(bool fill);
  void CountImpression();
  nlohmann::json Tag() const;
  AdNetwork& sdk_;
  int id_;
  std::string adUnit_;
  AdSize size_;
  bool visible_ = true, loaded_ = false, impressed_ = false, expanded_ = false;
  bool collapsible_ = false, destroyed_ = false;
  int load_ = 0;  // a new load outdates the one in flight
};

enum class FullScreenFormat { AppOpen, Interstitial, Rewarded };

// An app-open, interstitial or rewarded ad, shown once.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(AdNetwork& sdk, int id, FullScreenFormat format, std::string adUnit);
  bool CanShowAd();
  void Show();
  void Show(std::function<void(Reward)> onUserEarnedReward);  // rewarded ads
  void Destroy();
  SdkEvent<> OnAdFullScreenContentOpened, OnAdFullScreenContentClosed, OnAdImpressionRecorded,
      OnAdClicked;
  SdkEvent<AdError> OnAdFullScreenContentFailed;
  SdkEvent<AdValue> OnAdPaid;

  int id() const { return id_; }
  FullScreenFormat format() const { return format_; }

 private:
  friend class AdNetwork;
  nlohmann::json Tag() const;
  AdNetwork& sdk_;
  int id_;
  FullScreenFormat format_;
  std::string adUnit_;
  bool shown_ = false, destroyed_ = false;
  std::function<void(Reward)> onReward_;
};
using AppOpenAd = FullScreenAd;
using InterstitialAd = FullScreenAd;
using RewardedAd = FullScreenAd;

// Gives the loaded ad, or none and the error.
using FullScreenLoaded = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

class AdNetwork final : public StandIn {
 public:
  explicit AdNetwork(Engine& engine);
  void BeginFrame() override;
  void EndFrame() override;

  // --- start-up
  void SetRequestConfiguration(const RequestConfiguration& config);
  // `onComplete` runs on the SDK's worker thread.
  void Initialize(std::function<void(InitializationStatus)> onComplete);
  // Any thread: runs `action` on the main thread at the next frame start.
  void PostToNextFrame(std::function<void()> action);
  // Raised on the worker thread when the app goes to the background or comes back.
  SdkEvent<AppState> OnAppStateChanged;

  // --- ads
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnit, AdSize size,
                                           AdPosition position);
  void LoadAppOpenAd(const std::string& adUnit, const AdRequest& request, FullScreenLoaded done);
  void LoadInterstitialAd(const std::string& adUnit, const AdRequest& request,
                          FullScreenLoaded done);
  void LoadRewardedAd(const std::string& adUnit, const AdRequest& request, FullScreenLoaded done);
  // `closed` gets the error when the inspector could not open.
  void OpenAdInspector(std::function<void(std::optional<AdError>)> closed);

  // --- the screen, for a window and the developer panel
  bool playerCloses = false;  // with a window; headless ads close after ads.close s
  std::vector<BannerStrip> VisibleBanners() const;
  std::vector<std::shared_ptr<BannerView>> Banners() const;
  // The tallest visible banner's height (0: none), asked every frame by the HUD.
  float VisibleBannerHeight() const;
  const std::optional<FullScreenView>& fullScreen() const { return showing_; }
  void CloseFullScreen();  // the player's close button
  void ClickFullScreen();
  bool inspectorOpen() const { return inspectorClosed_ != nullptr; }
  void CloseAdInspector();

 private:
  friend class BannerView;
  friend class FullScreenAd;
  void Load(FullScreenFormat format, const std::string& adUnit, const AdRequest& request,
            FullScreenLoaded done);
  void Show(FullScreenAd& ad);
  void Close();
  void RaiseAppState();
  void Paid(const nlohmann::json& tag, const SdkEvent<AdValue>& event);
  void After(double seconds, std::function<void()> fn);
  void Notify(const std::string& cb, const nlohmann::json& args, const SdkEvent<>& event);
  bool Fills(const std::string& key);

  bool initializing_ = false;
  bool wasPaused_ = false;
  int nextId_ = 1;
  std::map<std::string, FillPlan> plans_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  std::shared_ptr<FullScreenAd> showingAd_;
  std::optional<FullScreenView> showing_;
  std::function<void(std::optional<AdError>)> inspectorClosed_;
  DueCalls due_;
  std::mutex queueMutex_;
  std::vector<std::function<void()>> nextFrame_;  // guarded by queueMutex_
  WorkerThread worker_;                           // last: stops before the rest goes
};

AdNetwork& AdNetworkSdk();
const char* FullScreenFormatName(FullScreenFormat format);  // "AppOpen", ...

}  // namespace rf::sdk
