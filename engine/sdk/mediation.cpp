/*
 * Simulates an ad mediation SDK, with outcomes taken from ad settings. Calls are recorded at once,
 * while their results are queued with After and raised as events when BeginFrame runs the due
 * work. Banners load and refresh themselves once created. Full-screen ads go through Load, Show,
 * Open and Hide, one on screen at a time across both formats. Loads need a completed
 * InitializeSdk: a full-screen load made earlier is ignored, and a banner created earlier never
 * loads.
 */
#include "engine/sdk/mediation.h"

#include "engine/core/game_api.h"

namespace rf::sdk {

namespace {

constexpr float kBannerHeight = 50;  // the adaptive height on a phone-sized screen

nlohmann::json InfoJson(const MediationAdInfo& info) {
  return {{"adUnit", IdTail(info.adUnitIdentifier)},
          {"format", info.adFormat},
          {"network", info.networkName},
          {"revenue", info.revenue}};
}

nlohmann::json ErrorJson(const MediationErrorInfo& e) {
  return {{"code", MediationErrorCodeName(e.code)},
          {"number", static_cast<int32_t>(e.code)},
          {"message", e.message}};
}

}  // namespace

const char* MediationErrorCodeName(MediationErrorCode code) {
  switch (code) {
    case MediationErrorCode::NoFill:
      return "NoFill";
    case MediationErrorCode::AdLoadFailed:
      return "AdLoadFailed";
    case MediationErrorCode::AdDisplayFailed:
      return "AdDisplayFailed";
    case MediationErrorCode::AdNotReady:
      return "AdNotReady";
    // Shares the final return with values outside the enum; having no default lets the compiler
    // warn about an enumerator left out.
    case MediationErrorCode::Unspecified:
      break;
  }
  return "Unspecified";
}

Mediation::Mediation(Engine& engine) : StandIn(engine, "mediation") {}

// Even a delay of 0 takes the work out of the current call, so callers can finish changing state
// before their handlers hear of it.
void Mediation::After(double seconds, std::function<void()> fn) {
  due_.At(engine_.time().realtime + seconds, std::move(fn));
}

void Mediation::BeginFrame() {
  // Due work goes first: an Open queued since the last frame reports the ad as displayed before
  // the check below can hide it. An ad shown at 100 with closeAfter 5 hides in the first frame at
  // or after 105.
  due_.Run(engine_.time().realtime);
  if (showing_ && !playerCloses &&
      engine_.time().realtime >= showing_->shownAt + showing_->closeAfter)
    Hide();
}

MediationAdInfo Mediation::Info(const std::string& adUnit, const std::string& format) const {
  return {adUnit, format, AdSetting("mediation.network"), AdSettingNumber("mediation.revenue")};
}

// The callback is recorded before the event is raised, so its entry precedes whatever the handlers
// do. The record shortens the ad unit with IdTail; handlers get it in full.
void Mediation::Notify(const MediationAdEvent& event, const char* name, const std::string& adUnit,
                       const MediationAdInfo& info) {
  Callback(name, InfoJson(info));
  event.Raise(adUnit, info);
}

void Mediation::Notify(const MediationErrorEvent& event, const char* name,
                       const std::string& adUnit, const MediationErrorInfo& error) {
  Callback(name, {{"adUnit", IdTail(adUnit)}, {"error", ErrorJson(error)}});
  event.Raise(adUnit, error);
}

// --- start-up

void Mediation::SetSdkKey(const std::string& key) {
  key_ = key;
  Call("SetSdkKey", {{"key", IdTail(key)}});
}

void Mediation::InitializeSdk() {
  Call("InitializeSdk");
  if (key_.empty()) Warn("InitializeSdk before SetSdkKey: the SDK starts without a key");
  // `initializing_` covers the time between the call and its completion, so a repeated call cannot
  // raise the event twice.
  if (initialized_ || initializing_) return;
  // Leaves both flags unset, so a later call reads the setting again.
  if (AdSetting("mediation.init") == "never") return;
  initializing_ = true;
  After(kAdLatency, [this] {
    // Set before the event, so its handlers can create banners and load ads straight away.
    initialized_ = true;
    Callback("OnSdkInitializedEvent");
    OnSdkInitializedEvent.Raise();
  });
}

// --- banner

void Mediation::CreateBanner(const std::string& adUnit, MediationBannerPosition position) {
  Call("CreateBanner",
       {{"adUnit", IdTail(adUnit)},
        {"position", position == MediationBannerPosition::TopCenter ? "top" : "bottom"}});
  Banner& b = banners_[adUnit];
  // Re-creating an existing banner clears its flags, so it must be shown again. The higher
  // generation cuts off the old load chain: a pending load holding 1 finds 2 and stops.
  b = Banner{b.generation + 1, false, false, false, position};
  if (initialized_)
    LoadBanner(adUnit, b.generation);
  else
    Warn("CreateBanner before the SDK is initialised: the banner never loads");
}

// Each run queues the next one, whether the ad loaded or not. With a refresh of 30 the next result
// comes 30 seconds plus kAdLatency later, because the repeated call waits the latency again.
void Mediation::LoadBanner(const std::string& adUnit, int generation) {
  After(kAdLatency, [this, adUnit, generation] {
    auto it = banners_.find(adUnit);
    if (it == banners_.end() || it->second.generation != generation) return;
    Banner& b = it->second;
    // The plan is kept per setting, not per ad unit, so several banners draw their outcomes from
    // one sequence.
    if (plans_["mediation.banner.load"].Next(AdSetting("mediation.banner.load"))) {
      b.loaded = true;
      // A refresh brings a new creative, which may be paid for again.
      b.impressed = false;
      Notify(OnBannerAdLoadedEvent, "OnBannerAdLoadedEvent", adUnit, Info(adUnit, "BANNER"));
      CountBannerImpression(adUnit);
    } else {
      // `loaded` is left as it was, so after a failed refresh an earlier creative stays on screen.
      Notify(OnBannerAdLoadFailedEvent, "OnBannerAdLoadFailedEvent", adUnit,
             {MediationErrorCode::NoFill, "No fill"});
    }
    double refresh = AdSettingNumber("mediation.banner.refresh");
    // Looked up again because the handlers above may have destroyed or re-created the banner,
    // leaving `b` dangling. count comes first, as [] would bring a destroyed banner back.
    if (refresh > 0 && banners_.count(adUnit) && banners_[adUnit].generation == generation)
      After(refresh, [this, adUnit, generation] { LoadBanner(adUnit, generation); });
  });
}

// One impression per loaded creative that is seen; each is paid.
void Mediation::CountBannerImpression(const std::string& adUnit) {
  auto it = banners_.find(adUnit);
  if (it == banners_.end()) return;
  Banner& b = it->second;
  // Called after both a load and a show, so whichever comes last pays. Loaded at 1 and shown at 5,
  // the banner is paid for at the show; hiding and showing it again pays nothing until another
  // creative loads.
  if (!b.loaded || !b.visible || b.impressed) return;
  b.impressed = true;
  Notify(OnBannerAdRevenuePaidEvent, "OnBannerAdRevenuePaidEvent", adUnit, Info(adUnit, "BANNER"));
}

void Mediation::SetBannerBackgroundColor(const std::string& adUnit, Color c) {
  Call("SetBannerBackgroundColor", {{"adUnit", IdTail(adUnit)}, {"color", {c.r, c.g, c.b, c.a}}});
}

void Mediation::SetBannerExtraParameter(const std::string& adUnit, const std::string& key,
                                        const std::string& value) {
  Call("SetBannerExtraParameter", {{"adUnit", IdTail(adUnit)}, {"key", key}, {"value", value}});
}

void Mediation::ShowBanner(const std::string& adUnit) {
  Call("ShowBanner", {{"adUnit", IdTail(adUnit)}});
  auto it = banners_.find(adUnit);
  if (it == banners_.end()) return Warn("ShowBanner for a banner never created: ignored");
  it->second.visible = true;
  // Seen from the next frame on: the impression is a notification, never inside the call.
  After(0, [this, adUnit] { CountBannerImpression(adUnit); });
}

void Mediation::HideBanner(const std::string& adUnit) {
  Call("HideBanner", {{"adUnit", IdTail(adUnit)}});
  // Loading and refreshing go on while the banner is hidden; only the impressions wait.
  if (auto it = banners_.find(adUnit); it != banners_.end()) it->second.visible = false;
}

void Mediation::DestroyBanner(const std::string& adUnit) {
  Call("DestroyBanner", {{"adUnit", IdTail(adUnit)}});
  // A pending load that finds no entry for the unit stops without a notification, which also ends
  // its refreshing.
  banners_.erase(adUnit);
}

// Several visible banners still count as one height; a banner shown but not yet loaded takes no
// space.
float Mediation::VisibleBannerHeight() const {
  for (auto& [unit, b] : banners_)
    if (b.visible && b.loaded) return kBannerHeight;
  return 0;
}

std::optional<BannerStrip> Mediation::VisibleBanner() const {
  for (auto& [unit, b] : banners_)
    if (b.visible && b.loaded) return BannerStrip{"Test ad: mediation banner", 0, kBannerHeight};
  return std::nullopt;
}

// --- full-screen formats

void Mediation::LoadInterstitial(const std::string& adUnit) {
  Call("LoadInterstitial", {{"adUnit", IdTail(adUnit)}});
  Load(Format::Interstitial, adUnit);
}

bool Mediation::IsInterstitialReady(const std::string& adUnit) {
  // A query does not spend the ad: `ready` stays set until Show uses it.
  bool ready = interstitials_[adUnit].ready;
  Call("IsInterstitialReady", {{"adUnit", IdTail(adUnit)}, {"ready", ready}});
  return ready;
}

void Mediation::ShowInterstitial(const std::string& adUnit) {
  Call("ShowInterstitial", {{"adUnit", IdTail(adUnit)}});
  Show(Format::Interstitial, adUnit);
}

void Mediation::LoadAppOpenAd(const std::string& adUnit) {
  Call("LoadAppOpenAd", {{"adUnit", IdTail(adUnit)}});
  Load(Format::AppOpen, adUnit);
}

bool Mediation::IsAppOpenAdReady(const std::string& adUnit) {
  bool ready = appOpens_[adUnit].ready;
  Call("IsAppOpenAdReady", {{"adUnit", IdTail(adUnit)}, {"ready", ready}});
  return ready;
}

void Mediation::ShowAppOpenAd(const std::string& adUnit) {
  Call("ShowAppOpenAd", {{"adUnit", IdTail(adUnit)}});
  Show(Format::AppOpen, adUnit);
}

void Mediation::Load(Format format, const std::string& adUnit) {
  bool inter = format == Format::Interstitial;
  FullScreenAd& ad = (inter ? interstitials_ : appOpens_)[adUnit];
  if (!initialized_) return Warn("a load before the SDK is initialised: ignored");
  // Returns without a notification, so a caller waiting for the loaded event gets only the one
  // from the earlier load.
  if (ad.loading || ad.ready) return;  // one ad per unit at a time
  ad.loading = true;
  After(kAdLatency, [this, inter, adUnit] {
    // Found again by unit, so the queued work does not depend on a reference taken before the
    // delay.
    FullScreenAd& a = (inter ? interstitials_ : appOpens_)[adUnit];
    // Cleared before the notification, so a failure handler can call Load again at once; likewise
    // `ready` is set before the loaded event, so its handler can show the ad.
    a.loading = false;
    const char* key = inter ? "mediation.interstitial.load" : "mediation.appopen.load";
    if (plans_[key].Next(AdSetting(key))) {
      a.ready = true;
      Notify(inter ? OnInterstitialLoadedEvent : OnAppOpenAdLoadedEvent,
             inter ? "OnInterstitialLoadedEvent" : "OnAppOpenAdLoadedEvent", adUnit,
             Info(adUnit, inter ? "INTER" : "APPOPEN"));
    } else {
      Notify(inter ? OnInterstitialLoadFailedEvent : OnAppOpenAdLoadFailedEvent,
             inter ? "OnInterstitialLoadFailedEvent" : "OnAppOpenAdLoadFailedEvent", adUnit,
             {MediationErrorCode::NoFill, "No fill"});
    }
  });
}

void Mediation::Show(Format format, const std::string& adUnit) {
  bool inter = format == Format::Interstitial;
  FullScreenAd& ad = (inter ? interstitials_ : appOpens_)[adUnit];
  MediationAdInfo info = Info(adUnit, inter ? "INTER" : "APPOPEN");
  bool fails = inter && AdSetting("mediation.interstitial.display") == "fail";
  std::optional<MediationErrorInfo> error;
  // The order decides which error is reported: a missing ad comes before a busy screen, and that
  // before the failure set in the profile.
  if (!ad.ready)
    error = {MediationErrorCode::AdNotReady, "No ad is ready to show"};
  else if (showing_)
    error = {MediationErrorCode::AdDisplayFailed, "Another ad is on screen"};
  else if (fails)
    error = {MediationErrorCode::AdDisplayFailed, "Test ad failed to display"};
  if (error) {
    if (fails) ad.ready = false;  // a failed ad is spent
    // Only interstitials have a failed-to-display event; a refused app-open ad leaves just the
    // warning.
    if (!inter) return Warn("ShowAppOpenAd: " + error->message + ": ignored");
    After(0, [this, adUnit, e = *error, info] {
      Callback("OnInterstitialAdFailedToDisplayEvent",
               {{"adUnit", IdTail(adUnit)}, {"error", ErrorJson(e)}});
      OnInterstitialAdFailedToDisplayEvent.Raise(adUnit, e, info);
    });
    return;
  }
  // Spent as soon as it is shown, so the next ad for this unit can load while this one is on
  // screen.
  ad.ready = false;
  // Taken now rather than in Open, so a second Show in the same frame already finds the screen
  // busy. The closing delay is also read here and stays fixed for this showing.
  showing_ = FullScreenView{inter ? "Test ad: interstitial" : "Test ad: app-open",
                            engine_.time().realtime, AdSettingNumber("ads.close"), false};
  showingAd_ = Showing{format, adUnit};
  After(0, [this, format, adUnit] { Open(format, adUnit); });
}

// Runs once per successful Show, so each showing is paid once, after its displayed event.
void Mediation::Open(Format format, const std::string& adUnit) {
  bool inter = format == Format::Interstitial;
  MediationAdInfo info = Info(adUnit, inter ? "INTER" : "APPOPEN");
  Notify(inter ? OnInterstitialDisplayedEvent : OnAppOpenAdDisplayedEvent,
         inter ? "OnInterstitialDisplayedEvent" : "OnAppOpenAdDisplayedEvent", adUnit, info);
  Notify(inter ? OnInterstitialAdRevenuePaidEvent : OnAppOpenAdRevenuePaidEvent,
         inter ? "OnInterstitialAdRevenuePaidEvent" : "OnAppOpenAdRevenuePaidEvent", adUnit, info);
}

void Mediation::Hide() {
  if (!showingAd_) return;
  // Copied because the reset below destroys the original. Both records are cleared before the
  // event, so a hidden handler can show the next ad without being told the screen is busy.
  Showing s = *showingAd_;
  showing_.reset();
  showingAd_.reset();
  bool inter = s.format == Format::Interstitial;
  Notify(inter ? OnInterstitialHiddenEvent : OnAppOpenAdHiddenEvent,
         inter ? "OnInterstitialHiddenEvent" : "OnAppOpenAdHiddenEvent", s.adUnit,
         Info(s.adUnit, inter ? "INTER" : "APPOPEN"));
}

void Mediation::CloseFullScreen() {
  // A close before the delay has passed is ignored, not remembered: for an ad shown at 100 with
  // closeAfter 5, a call at 104 does nothing and one at 105 queues the Hide. Until that runs, the
  // ad still blocks other shows.
  if (!showing_ || engine_.time().realtime < showing_->shownAt + showing_->closeAfter) return;
  After(0, [this] { Hide(); });  // the notification comes at the next frame start
}

void Mediation::ClickFullScreen() {
  if (!showingAd_) return;
  Showing s = *showingAd_;
  bool inter = s.format == Format::Interstitial;
  // Raised within the call, unlike a close, and the ad stays on screen.
  Notify(inter ? OnInterstitialClickedEvent : OnAppOpenAdClickedEvent,
         inter ? "OnInterstitialClickedEvent" : "OnAppOpenAdClickedEvent", s.adUnit,
         Info(s.adUnit, inter ? "INTER" : "APPOPEN"));
}

void Mediation::ShowMediationDebugger() {
  Call("ShowMediationDebugger");
  // No event follows; beyond the recorded call, the flag is the only effect.
  debuggerOpen = true;
}

Mediation& MediationSdk() { return StandInOf<Mediation>(engine()); }

}  // namespace rf::sdk
