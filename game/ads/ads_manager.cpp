/*
 * Runs the mediation SDK's ads from start-up to the reporting of paid impressions. Start fills in
 * missing ids and starts the SDK; its initialised event sets up the banner and the interstitial,
 * while app-open ads wait for a separate call to InitializeAppOpen. SDK events come back through
 * IfAlive to the handler methods, which keep isInterLoaded and the retry count in step and resume
 * the level flow when an interstitial closes or fails to display. ShowBanner chooses between the
 * mediation and the collapsible banner, and the static isInterstialAdPresent links a full-screen
 * show to the next resume.
 */
#include "game/ads/ads_manager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/game_api.h"
#include "engine/platform/screen_settings.h"
#include "engine/reflect/register.h"
#include "game/ads/ad_mob_calls.h"
#include "game/ads/mediation_settings.h"
#include "game/ads/touch_ad.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/appmetrica_analytics.h"
#include "game/flow/game_manager.h"

using namespace rf;

namespace {

constexpr int kTargetFrameRate = 60;
constexpr float kAppOpenFirstLoadDelay = 0.5f;
// 2^30 s is some 34 years: the doubling goes on as far as any run can see,
// and the delay stays a finite number of seconds.
constexpr int kLongestRetryExponent = 30;
constexpr const char* kLogTag = "[Ads] ";

// Handlers of a manager destroyed meanwhile are dropped.
template <class F>
auto IfAlive(AdsManager* self, F fn) {
  return [ref = Ref<AdsManager>(self), fn](const auto&... args) {
    if (AdsManager* m = ref.get()) (m->*fn)(args...);
  };
}

sdk::Mediation& Sdk() { return sdk::MediationSdk(); }

// The wait doubles with each failure in a row: attempt 1 gives 2 s, attempt 3 gives 8 s, and
// attempt 31 gives the same 2^30 s as attempt 30.
float RetryDelaySeconds(int32_t attempt) {
  return std::ldexp(1.0f, std::min(attempt, kLongestRetryExponent));
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void AdsManager::Awake() {
  if (!Insatance) Insatance = this;
  DontDestroyOnLoad(gameObject());
  platform::SetSleepTimeout(platform::kSleepNever);
  platform::SetTargetFrameRate(kTargetFrameRate);
}

void AdsManager::Start() {
  // The settings come first because the scene may have left MaxSdkKey empty, and the key has to be
  // set before the SDK is started.
  LoadSettings();
  Sdk().SetSdkKey(MaxSdkKey);
  Sdk().InitializeSdk();
  Sdk().OnSdkInitializedEvent += IfAlive(this, &AdsManager::OnSdkInitialized);
}

// Identifiers the scene left empty come from the build's settings.
void AdsManager::LoadSettings() {
  // This array and values below list the ids in the same order, because the copy pairs them by
  // index; a new id needs the same place in both.
  std::string* fields[] = {&MaxSdkKey,      &InterstitialAdUnitId, &RewardedAdUnitId,
                           &BannerAdUnitId, &MRecAdUnitId,         &AppOpenAdUnitId};
  bool any = false;
  for (std::string* f : fields) any = any || f->empty();
  if (!any) return;
  MediationSettings s = LoadMediationSettings();
  const std::string* values[] = {&s.sdkKey,         &s.interstitialAdUnitId, &s.rewardedAdUnitId,
                                 &s.bannerAdUnitId, &s.mrecAdUnitId,         &s.appOpenAdUnitId};
  for (size_t i = 0; i < std::size(fields); ++i)
    if (fields[i]->empty()) *fields[i] = *values[i];
}

void AdsManager::OnSdkInitialized() {
  ShowLogs("mediation SDK initialised");
  InitializeBannerAds();
  InitializeInterstitialAds();
  if (DebugEnable) Sdk().ShowMediationDebugger();
}

void AdsManager::OnApplicationPause(bool paused) {
  Debug::Log(std::string("paused:") + (paused ? "true" : "false"));
  // Pausing is only logged; the flag is dealt with on resume. It starts out true, so the first
  // resume clears it even if no ad was shown, and a second resume without an ad takes the other
  // branch.
  if (paused) return;
  if (isInterstialAdPresent)
    isInterstialAdPresent = false;
  else
    Debug::Log("AppOpenAd show on pause:");
}

void AdsManager::ShowLogs(const std::string& message) { Debug::Log(kLogTag + message); }

// Each paid impression reaches the facade registered now, then this manager.
void AdsManager::JoinRevenueReport(sdk::MediationAdEvent& event) {
  // The facade is looked up once, when joining: one registered later hears nothing from this
  // event, and one destroyed since is skipped by the check in the handler. Callers join this ahead
  // of their own revenue handler to keep the facade first.
  Ref<AnalyticsManager> facade = AnalyticsManager::instance;
  if (!facade)
    return ShowLogs("no analytics facade: paid impressions go to the revenue reporter only");
  event += [facade](const std::string& adUnitId, const Info& adInfo) {
    if (AnalyticsManager* am = facade.get()) am->Revenue_ReportMax(adUnitId, adInfo);
  };
}

// ---------------------------------------------------------------- banner

void AdsManager::InitializeBannerAds() {
  if (BannerAdUnitId.empty()) return;  // the settings said why
  Sdk().OnBannerAdLoadedEvent += IfAlive(this, &AdsManager::OnBannerAdLoadedEvent);
  Sdk().OnBannerAdLoadFailedEvent += IfAlive(this, &AdsManager::OnBannerAdLoadFailedEvent);
  JoinRevenueReport(Sdk().OnBannerAdRevenuePaidEvent);
  Sdk().OnBannerAdRevenuePaidEvent += IfAlive(this, &AdsManager::OnBannerAdRevenuePaidEvent);
  CreateBanner();
  Sdk().SetBannerBackgroundColor(BannerAdUnitId, Color{0, 0, 0, 1});
  Sdk().SetBannerExtraParameter(BannerAdUnitId, "adaptive_banner", "true");
  IsMaxBannerShowing = false;
}

void AdsManager::CreateBanner() {
  Sdk().CreateBanner(BannerAdUnitId, sdk::MediationBannerPosition::BottomCenter);
}

// Every load and refresh runs the arbitration again.
void AdsManager::OnBannerAdLoadedEvent(const std::string&, const Info&) { ShowBanner(); }

void AdsManager::OnBannerAdLoadFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
  ShowLogs(std::string("banner failed to load: ") + sdk::MediationErrorCodeName(errorInfo.code));
  CreateBanner();
}

// Hides first, then chooses: with no collapsible banner open the mediation banner is shown,
// otherwise the request goes to the ad-network manager. An empty BannerAdUnitId leaves the first
// choice with nothing to show.
void AdsManager::ShowBanner() {
  HideBanner();
  if (!ads::IsCollapsibleBannerOpened()) {
    if (BannerAdUnitId.empty()) return;
    IsMaxBannerShowing = true;
    Sdk().ShowBanner(BannerAdUnitId);
    return;
  }
  if (!ads::AdMobRegistered()) return;
  if (handingToCollapsible_) {
    // The collapsible banner handed the request straight back while still
    // flagged open (its remote switch went off after it opened): it ends here
    // and the mediation banner takes the strip, so the two never bounce.
    ads::HideCollapsBanner();
    if (BannerAdUnitId.empty()) return;
    IsMaxBannerShowing = true;
    Sdk().ShowBanner(BannerAdUnitId);
    return;
  }
  // The flag covers just this call. If the collapsible banner calls ShowBanner from inside it, the
  // nested run takes the branch above; without the flag the two could go on calling each other
  // without end.
  handingToCollapsible_ = true;
  ads::ShowCollapsibleBanner();
  handingToCollapsible_ = false;
}

// An opened collapsible banner stays on screen.
void AdsManager::HideBanner() {
  hideOnlyMaxBanner();
  if (!ads::AdMobRegistered()) return;
  ads::HideStandardBanner();
  if (!ads::IsCollapsibleBannerOpened()) ads::HideCollapsBanner();
}

void AdsManager::hideOnlyMaxBanner() {
  // An empty id means InitializeBannerAds returned early and created no banner, so there is
  // nothing to hide.
  if (!BannerAdUnitId.empty()) Sdk().HideBanner(BannerAdUnitId);
}

void AdsManager::OnBannerAdRevenuePaidEvent(const std::string&, const Info& adInfo) {
  AppmetricaAnalytics::ReportRevenue_Applovin(&adInfo, AppmetricaAnalytics::Banner, "Banner");
}

// ---------------------------------------------------------------- interstitial

void AdsManager::InitializeInterstitialAds() {
  sdk::Mediation& s = Sdk();
  s.OnInterstitialLoadedEvent += IfAlive(this, &AdsManager::OnInterstitialLoadedEvent);
  s.OnInterstitialLoadFailedEvent += IfAlive(this, &AdsManager::OnInterstitialLoadFailedEvent);
  s.OnInterstitialAdFailedToDisplayEvent +=
      IfAlive(this, &AdsManager::InterstitialFailedToDisplayEvent);
  s.OnInterstitialHiddenEvent += IfAlive(this, &AdsManager::OnInterstitialHiddenEvent);
  JoinRevenueReport(s.OnInterstitialAdRevenuePaidEvent);
  s.OnInterstitialAdRevenuePaidEvent +=
      IfAlive(this, &AdsManager::OnInterstitialAdRevenuePaidEvent);
  // Comes last, so that the handlers above are in place before the first load can report back.
  LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
  // isInterLoaded blocks a second request while an ad is waiting, so code that spends the ad must
  // clear it before calling this.
  if (isInterLoaded || InterstitialAdUnitId.empty()) return;
  Sdk().LoadInterstitial(InterstitialAdUnitId);
}

void AdsManager::OnInterstitialLoadedEvent(const std::string&, const Info&) {
  interstitialRetryAttempt = 0;
  isInterLoaded = true;
}

void AdsManager::OnInterstitialLoadFailedEvent(const std::string& adUnitId,
                                               const ErrorInfo& errorInfo) {
  Debug::Log(sdk::IdTail(adUnitId) + "InterstitialAdUnitId");
  Debug::Log(std::string("Interstitial failed to load with error code: ") +
             sdk::MediationErrorCodeName(errorInfo.code));
  // Counted before the delay is worked out, so the first failure waits 2 s and not 1 s.
  ++interstitialRetryAttempt;
  Invoke("LoadInterstitial", RetryDelaySeconds(interstitialRetryAttempt));
  // Has to be false by the time the delayed LoadInterstitial runs, or that call would return at
  // its first check.
  isInterLoaded = false;
}

void AdsManager::InterstitialFailedToDisplayEvent(const std::string&, const ErrorInfo& errorInfo,
                                                  const Info&) {
  Debug::Log("Interstitial failed to display with error info: " + errorInfo.message);
  // Cleared ahead of the reload, which would otherwise ask for nothing. The level flow then goes
  // on just as after a closed ad.
  isInterLoaded = false;
  ContinueLevelFlow();
  ReloadSpentInterstitial();
}

void AdsManager::OnInterstitialHiddenEvent(const std::string&, const Info&) {
  isInterLoaded = false;
  ContinueLevelFlow();
  LoadInterstitial();
}

void AdsManager::OnInterstitialAdRevenuePaidEvent(const std::string&, const Info& adInfo) {
  AppmetricaAnalytics::ReportRevenue_Applovin(&adInfo, AppmetricaAnalytics::Interstitial,
                                              "Interstitial");
}

void AdsManager::ContinueLevelFlow() {
  if (GameManager* gm = GameManager::Instance()) gm->NewLoadScene();
}

// A failed display spends the ad, and a show that found none ready leaves
// nothing loading: ask for the next one, unless a retry is already due.
void AdsManager::ReloadSpentInterstitial() {
  // After a third failure in a row, for example, a load is due in 8 s; a show request within that
  // time finds no ad and leaves that load to run as planned.
  if (!IsInvoking("LoadInterstitial")) LoadInterstitial();
}

bool AdsManager::CheckInterstitialAdReady() {
  // This check has a side effect: isStaticAd is reset whatever the answer. An empty id answers
  // false without asking the SDK.
  isStaticAd = false;
  return !InterstitialAdUnitId.empty() && Sdk().IsInterstitialReady(InterstitialAdUnitId);
}

void AdsManager::ShowInt(const std::string& placement) {
  // The answer is only recorded in isIAdLoaded; it doesn't steer the show, since ShowInterstitial
  // asks the SDK again.
  isIAdLoaded = CheckInterstitialAdReady();
  ShowInterstitial(placement);
}

void AdsManager::ShowInterstitial(const std::string& placement) {
  // The SDK's answer decides here, not isInterLoaded, which is set to false so that the reload
  // isn't blocked by an outdated true. This path doesn't resume the level flow: a caller that
  // relies on the ad for that has to ask CheckInterstitialAdReady first.
  if (InterstitialAdUnitId.empty() || !Sdk().IsInterstitialReady(InterstitialAdUnitId)) {
    isInterLoaded = false;
    ReloadSpentInterstitial();
    return;
  }
  // Set before the show, because the resume that follows the ad reads it in OnApplicationPause.
  isInterstialAdPresent = true;
  Sdk().ShowInterstitial(InterstitialAdUnitId);
  isInterLoaded = false;
  // A shown ad starts the gate's count again from 0, but only when IsABTime was set; otherwise the
  // count so far is kept.
  if (TouchAd* gate = TouchAd::Instance.get(); gate && gate->IsABTime) {
    gate->AdCountAB = 0;
    gate->IsABTime = false;
  }
  if (AnalyticsManager* am = AnalyticsManager::instance.get()) am->InterstitialEvent(placement);
}

// ---------------------------------------------------------------- app-open

void AdsManager::InitializeAppOpen() {
  sdk::Mediation& s = Sdk();
  s.OnAppOpenAdLoadedEvent += IfAlive(this, &AdsManager::OnAppopenLoadedEvent);
  s.OnAppOpenAdDisplayedEvent += IfAlive(this, &AdsManager::OnAppOpenDisplayedEvent);
  s.OnAppOpenAdLoadFailedEvent += IfAlive(this, &AdsManager::OnAppopenLoadFailedEvent);
  s.OnAppOpenAdClickedEvent += IfAlive(this, &AdsManager::OnAppopenClickedEvent);
  JoinRevenueReport(s.OnAppOpenAdRevenuePaidEvent);
  s.OnAppOpenAdRevenuePaidEvent += IfAlive(this, &AdsManager::OnAppOpenAdRevenuePaidEvent);
  // The handlers are joined before this delayed load. They are joined on every call, so call
  // InitializeAppOpen once per manager, or each impression would be reported twice.
  Invoke("LoadAppOpen", kAppOpenFirstLoadDelay);
  isFirstTimeCall = true;
}

void AdsManager::LoadAppOpen() {
  if (!AppOpenAdUnitId.empty()) Sdk().LoadAppOpenAd(AppOpenAdUnitId);
}

// App-open ads wait for the second session: the first call only marks the device.
void AdsManager::ShowAdIfReady() {
  // The mark is a stored preference: when it is missing or 0 this call stores 1 and returns, and a
  // call that finds 1 goes on.
  if (PlayerPrefs::GetInt("ABTestAppOpen", 0) != 1) {
    PlayerPrefs::SetInt("ABTestAppOpen", 1);
    ShowLogs("first session: no app-open ad yet");
    return;
  }
  Debug::Log("Show app open ads");
  bool ready = !AppOpenAdUnitId.empty() && Sdk().IsAppOpenAdReady(AppOpenAdUnitId);
  isInterstialAdPresent = true;
  if (ready) {
    Sdk().ShowAppOpenAd(AppOpenAdUnitId);
    return;
  }
  LoadAppOpen();
  ads::ShowAppOpenAd();  // the ad-network app-open ad stands in
}

void AdsManager::OnAppopenLoadedEvent(const std::string&, const Info&) {
  Debug::Log("Appopen Loaded");
}

void AdsManager::OnAppOpenDisplayedEvent(const std::string&, const Info&) {
  LoadAppOpen();
  Debug::Log("Appopen Displayed");
}

void AdsManager::OnAppopenLoadFailedEvent(const std::string&, const ErrorInfo&) {
  Debug::Log("Appopen Loaded Failed");
}

void AdsManager::OnAppopenClickedEvent(const std::string&, const Info&) {
  Debug::Log("Appopen Clicked");
}

void AdsManager::OnAppOpenAdRevenuePaidEvent(const std::string&, const Info& adInfo) {
  AppmetricaAnalytics::ReportRevenue_Applovin(&adInfo, AppmetricaAnalytics::AppOpen, "AppOpen");
}

// Kept for a rewarded ad unit; no rewarded ad is set up, so nothing joins it.
void AdsManager::OnRewardedAdRevenuePaidEvent(const std::string&, const Info& adInfo) {
  AppmetricaAnalytics::ReportRevenue_Applovin(&adInfo, AppmetricaAnalytics::Rewarded, "Rewarded");
}

// ---------------------------------------------------------------- registration

RF_COMPONENT(AdsManager, Behaviour) {
  t.staticField("Insatance", &AdsManager::Insatance);
  t.staticField("isShowCollapsibleBanner", &AdsManager::isShowCollapsibleBanner);
  t.staticField("isInterstialAdPresent", &AdsManager::isInterstialAdPresent);
  t.field("MaxSdkKey", &AdsManager::MaxSdkKey);
  t.field("InterstitialAdUnitId", &AdsManager::InterstitialAdUnitId);
  t.field("RewardedAdUnitId", &AdsManager::RewardedAdUnitId);
  t.field("BannerAdUnitId", &AdsManager::BannerAdUnitId);
  t.field("MRecAdUnitId", &AdsManager::MRecAdUnitId);
  t.field("AppOpenAdUnitId", &AdsManager::AppOpenAdUnitId);
  t.field("IsRewardedLoaded", &AdsManager::IsRewardedLoaded);
  t.field("isMRecShowing", &AdsManager::isMRecShowing);
  t.field("interstitialRetryAttempt", &AdsManager::interstitialRetryAttempt);
  t.field("rewardedRetryAttempt", &AdsManager::rewardedRetryAttempt);
  t.field("Loading", &AdsManager::Loading);
  t.field("isMaxBannerAvailable", &AdsManager::isMaxBannerAvailable);
  t.field("IsMaxBannerShowing", &AdsManager::IsMaxBannerShowing);
  t.field("DebugEnable", &AdsManager::DebugEnable);
  t.field("isIAdLoaded", &AdsManager::isIAdLoaded);
  t.field("isStaticAd", &AdsManager::isStaticAd);
  t.field("isInterLoaded", &AdsManager::isInterLoaded);
  t.field("RewardedGiven", &AdsManager::RewardedGiven);
  t.field("isFirstTimeCall", &AdsManager::isFirstTimeCall);
  // The first entry spells out std::pair and so fixes the type for the whole list: a method can
  // join it only if it takes nothing and returns void. CheckInterstitialAdReady returns a bool and
  // the others after the loop take a text, so they are registered one by one.
  for (auto [name, fn] : {std::pair{"InitializeBannerAds", &AdsManager::InitializeBannerAds},
                          {"ShowBanner", &AdsManager::ShowBanner},
                          {"HideBanner", &AdsManager::HideBanner},
                          {"hideOnlyMaxBanner", &AdsManager::hideOnlyMaxBanner},
                          {"InitializeInterstitialAds", &AdsManager::InitializeInterstitialAds},
                          {"LoadInterstitial", &AdsManager::LoadInterstitial},
                          {"InitializeAppOpen", &AdsManager::InitializeAppOpen},
                          {"LoadAppOpen", &AdsManager::LoadAppOpen},
                          {"ShowAdIfReady", &AdsManager::ShowAdIfReady}})
    t.op(name, fn);
  t.op("CheckInterstitialAdReady", &AdsManager::CheckInterstitialAdReady);
  t.op("ShowInt", &AdsManager::ShowInt);
  t.op("ShowInterstitial", &AdsManager::ShowInterstitial);
  t.op("ShowLogs", &AdsManager::ShowLogs);
}
