// The ad-network manager's start-up, its hand-over from the SDK's thread and
// its registration. Banners: ad_mob_banners.cpp; full-screen ads:
// ad_mob_full_screen.cpp.
#include "game/ads/ad_mob.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "game/ads/ad_mob_settings.h"

using namespace rf;

namespace {

// ShowAppOpenAd spells the same PlayerPrefs key out as a literal, so the two must change together.
// A missing key reads as 0; the first of LoadAds, OnForeground or ShowAppOpenAd to reach its check
// stores 1.
constexpr const char* kAppOpenMarker = "ABTestAppOpen";

void ApplySettings(AdMob& m, const AdNetworkSettings& s) {
  m.appId = s.appId;
  m.collapsBannerID = s.collapsBannerID;
  m.bannerID = s.bannerID;
  m.BigBannerID = s.BigBannerID;
  m.interstitialID = s.interstitialID;
  m.rewardedID = s.rewardedID;
  m.appOpenID = s.appOpenID;
}

}  // namespace

void AdMob::Awake() {
  // The first manager to wake keeps the slot, so a later one does not take over the calls that the
  // ads functions send to Instance.
  if (!Instance) Instance = this;
  DontDestroyOnLoad(gameObject());
  Result<AdNetworkSettings> settings = LoadAdNetworkSettings();
  if (settings) {
    ApplySettings(*this, *settings);
    testDeviceIds_ = settings->testDeviceIds;
    // Start and the ad requests test this flag, so a failed settings load leaves them returning
    // early instead of using empty ad units.
    settingsLoaded_ = true;
  } else {
    Debug::LogError("The ad network stays off: " + settings.error());
  }
  sdk::AdNetwork& network = sdk::AdNetworkSdk();
  // The handler sits on the SDK object, not on this component, so it holds a Ref and leaves the
  // check for a living manager to the posted step.
  network.OnAppStateChanged += [&network, self = Ref<AdMob>(this)](sdk::AppState state) {
    PostAppState(network, self, state);
  };
}

void AdMob::Start() {
  // Without settings the SDK is not initialised from here, and the LoadAds call that follows
  // initialisation is not queued either.
  if (!settingsLoaded_) return;
  sdk::AdNetwork& network = sdk::AdNetworkSdk();
  sdk::RequestConfiguration config;
  config.tagForChildDirectedTreatment = sdk::RequestConfiguration::ChildDirected::Unspecified;
  config.testDeviceIds = testDeviceIds_;
  // Set ahead of Initialize so that the test devices are already known when LoadAds sends the
  // first requests.
  network.SetRequestConfiguration(config);
  network.Initialize([&network, self = Ref<AdMob>(this)](const sdk::InitializationStatus&) {
    PostInitComplete(network, self);
  });
}

void AdMob::PostInitComplete(sdk::AdNetwork& network, Ref<AdMob> self) {
  network.LogOnMainThread("Initialization complete.");
  // The Ref is resolved inside the queued lambda, not before it, because the manager can be
  // destroyed between the SDK's callback and the next frame.
  network.PostToNextFrame([self] {
    if (AdMob* m = self.get()) m->LoadAds();
  });
}

void AdMob::PostAppState(sdk::AdNetwork& network, Ref<AdMob> self, sdk::AppState state) {
  network.LogOnMainThread(std::string("App State is ") + sdk::AppStateName(state));
  // The state is copied into the lambda, so each change is handled with its own value even if
  // another arrives before the frame runs.
  network.PostToNextFrame([self, state] {
    if (AdMob* m = self.get()) m->OnForeground(state);
  });
}

void AdMob::HandleInitCompleteAction(const sdk::InitializationStatus&) {
  PostInitComplete(sdk::AdNetworkSdk(), this);
}

void AdMob::OnAppStateChanged(sdk::AppState state) {
  PostAppState(sdk::AdNetworkSdk(), this, state);
}

// Both requests go out before the marker is looked at, so the marker has no effect on loading. On
// a first run it reads 0 and is set to 1 here, and the next return to the foreground then finds 1
// and tries to show the ad.
void AdMob::LoadAds() {
  RequestAndLoadAppOpenAd();
  RequestCollapsibleBannerAd();
  if (PlayerPrefs::GetInt(kAppOpenMarker, 0) == 1) {
    Debug::Log("Here1");
    return;
  }
  PlayerPrefs::SetInt(kAppOpenMarker, 1);
  Debug::Log("IMHere");
}

void AdMob::OnForeground(sdk::AppState state) {
  // Other states are dropped before the marker is touched, so going to the background cannot use
  // up the first pass.
  if (state != sdk::AppState::Foreground) return;
  if (PlayerPrefs::GetInt(kAppOpenMarker, 0) == 1) {
    ShowAppOpenAd();
    return;
  }
  PlayerPrefs::SetInt(kAppOpenMarker, 1);
  Debug::Log("IMHere");
}

// The strings are the registered names, separate from the C++ members: renaming a member leaves
// the name as it was unless the string changes too. The ad unit ids are not registered; Awake
// fills them from the settings.
RF_COMPONENT(AdMob, Behaviour) {
  t.staticField("Instance", &AdMob::Instance);
  t.staticField("isCollapsibleBannerRequested", &AdMob::isCollapsibleBannerRequested);
  t.staticField("isCollapsibleBannerLoaded", &AdMob::isCollapsibleBannerLoaded);
  t.staticField("isCollapsibleBannerOpened", &AdMob::isCollapsibleBannerOpened);
  t.field("isInterstialAdPresent", &AdMob::isInterstialAdPresent);
  t.field("FloorType", &AdMob::FloorType);
  t.field("RectbannerSize", &AdMob::RectbannerSize);
  t.field("IsAdmobBannerShowing", &AdMob::IsAdmobBannerShowing);
  t.field("bannerPosition", &AdMob::bannerPosition);
  t.field("rectbannerPosition", &AdMob::rectbannerPosition);
  t.field("bannerSize", &AdMob::bannerSize);
  t.field("BigbannerPosition", &AdMob::BigbannerPosition);
  t.field("rectbannerSize", &AdMob::rectbannerSize);
  t.field("Once", &AdMob::Once);
  t.field("isShowingAd", &AdMob::isShowingAd);
  t.field("isRequesting", &AdMob::isRequesting);
  t.field("BigBannerLoaded", &AdMob::BigBannerLoaded);
  t.field("IsBigBannerEnable", &AdMob::IsBigBannerEnable);
  t.op("RequestCollapsibleBannerAd", &AdMob::RequestCollapsibleBannerAd);
  t.op("ShowCollapsibleBanner", &AdMob::ShowCollapsibleBanner);
  t.op("HideCollapsBanner", &AdMob::HideCollapsBanner);
  t.op("RequestBannerAd", &AdMob::RequestBannerAd);
  t.op("ShowBanner", &AdMob::ShowBanner);
  t.op("ShowWithoutRequestBanner", &AdMob::ShowWithoutRequestBanner);
  t.op("HideBanner", &AdMob::HideBanner);
  t.op("RequestBigBanner", &AdMob::RequestBigBanner);
  t.op("ShowBigbanner", &AdMob::ShowBigbanner);
  t.op("HideBigBanner", &AdMob::HideBigBanner);
  t.op("DestroyBigBanner", &AdMob::DestroyBigBanner);
  t.op("BannerSpecs", &AdMob::BannerSpecs);
  t.op("RequestAndLoadAppOpenAd", &AdMob::RequestAndLoadAppOpenAd);
  t.op("ShowAppOpenAd", &AdMob::ShowAppOpenAd);
  t.op("DestroyAppOpenAd", &AdMob::DestroyAppOpenAd);
  t.op("RequestAndLoadInterstitialAd", &AdMob::RequestAndLoadInterstitialAd);
  t.op("ShowInterstitial", &AdMob::ShowInterstitial);
  t.op("DestroyInterstitialAd", &AdMob::DestroyInterstitialAd);
  t.op("RequestAndLoadRewardedAd", &AdMob::RequestAndLoadRewardedAd);
  t.op("ShowRewardedAdmob", &AdMob::ShowRewardedAdmob);
  t.op("OpenAdInspector", &AdMob::OpenAdInspector);
  t.op("LoadUmpScene", &AdMob::LoadUmpScene);
}
