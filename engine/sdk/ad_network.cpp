/*
 * Simulates full-screen ads, banner bookkeeping, an ad inspector and app-state changes, with
 * profile settings deciding fill, price and countdown. A load is traced with Call, queued in due_
 * through After, and answered when BeginFrame runs the due work. Showing an ad sets showing_ and
 * showingAd_ together; Close empties both, then raises the reward and the closing notification.
 * Start-up results and app-state changes go through worker_, whose handlers can return to the main
 * thread with PostToNextFrame. BeginFrame and EndFrame belong around each frame, because one
 * delivers what was queued and the other waits for the worker.
 */
#include "engine/sdk/ad_network.h"

#include <algorithm>
#include <charconv>

#include "engine/core/game_api.h"

namespace rf::sdk {

namespace {

const char* LoadKey(FullScreenFormat f) {
  switch (f) {
    case FullScreenFormat::AppOpen:
      return "adnetwork.appopen.load";
    case FullScreenFormat::Interstitial:
      return "adnetwork.interstitial.load";
    case FullScreenFormat::Rewarded:
      return "adnetwork.rewarded.load";
  }
  return "adnetwork.interstitial.load";
}

const char* ScreenLabel(FullScreenFormat f) {
  switch (f) {
    case FullScreenFormat::AppOpen:
      return "Test ad: app-open";
    case FullScreenFormat::Interstitial:
      return "Test ad: interstitial";
    case FullScreenFormat::Rewarded:
      return "Test ad: rewarded";
  }
  return "Test ad";
}

}  // namespace

const char* AppStateName(AppState state) {
  return state == AppState::Foreground ? "Foreground" : "Background";
}

const char* FullScreenFormatName(FullScreenFormat format) {
  switch (format) {
    case FullScreenFormat::AppOpen:
      return "AppOpen";
    case FullScreenFormat::Interstitial:
      return "Interstitial";
    case FullScreenFormat::Rewarded:
      return "Rewarded";
  }
  return "Interstitial";
}

AdNetwork::AdNetwork(Engine& engine) : StandIn(engine, "adnetwork"), wasPaused_(engine.paused()) {}

// The due time counts from the engine's real time: at 10.0 s, a delay of 0.3 is due at 10.3. A
// delay of 0 still waits for the next due_.Run, which keeps a notification out of the call that
// caused it.
void AdNetwork::After(double seconds, std::function<void()> fn) {
  due_.At(engine_.time().realtime + seconds, std::move(fn));
}

void AdNetwork::BeginFrame() {
  std::vector<std::function<void()>> actions;
  {
    // The swap empties the queue under the lock and the actions run after it is released. An
    // action may therefore call PostToNextFrame without deadlocking, and what it adds runs one
    // frame later.
    std::lock_guard<std::mutex> lock(queueMutex_);
    actions.swap(nextFrame_);
  }
  for (auto& a : actions) a();
  due_.Run(engine_.time().realtime);
  // Without a player, the ad closes itself at the first frame on or past the end of its countdown:
  // shown at 20 s with closeAfter 5, it goes at 25 s or just after.
  if (showing_ && !playerCloses &&
      engine_.time().realtime >= showing_->shownAt + showing_->closeAfter)
    Close();
  if (engine_.paused() != wasPaused_) RaiseAppState();
}

void AdNetwork::RaiseAppState() {
  // Updated before the check for listeners, so a change that nobody heard is used up and is not
  // raised late to a handler that joins afterwards.
  wasPaused_ = engine_.paused();
  AppState state = wasPaused_ ? AppState::Background : AppState::Foreground;
  if (OnAppStateChanged.empty()) return;  // no one listens: nothing is raised
  auto handlers = OnAppStateChanged;      // the worker raises its own copy
  worker_.Post([this, state, handlers] {
    Callback("OnAppStateChanged", {{"state", AppStateName(state)}});
    handlers.Raise(state);
  });
}

// What the worker did this frame reaches the main thread by the next frame
// start, whatever the thread timing: the same run gives the same trace.
void AdNetwork::EndFrame() { worker_.WaitIdle(); }

void AdNetwork::PostToNextFrame(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  nextFrame_.push_back(std::move(action));
}

// The trace line is written before the handlers run, so calls they make appear after the
// notification that led to them.
void AdNetwork::Notify(const std::string& cb, const nlohmann::json& args, const SdkEvent<>& event) {
  Callback(cb, args);
  event.Raise();
}

// Each key has its own plan and position, created on first use. With "nofill,fill" for
// interstitials, the first load fails and later ones fill, while rewarded loads do not move it.
// Asking uses up an entry, so ask once per load.
bool AdNetwork::Fills(const std::string& key) { return plans_[key].Next(AdSetting(key)); }

// --- start-up

void AdNetwork::SetRequestConfiguration(const RequestConfiguration& config) {
  nlohmann::json devices = nlohmann::json::array();
  for (const std::string& d : config.testDeviceIds) devices.push_back(IdTail(d));
  Call("SetRequestConfiguration",
       {{"childDirected", static_cast<int>(config.tagForChildDirectedTreatment)},
        {"testDevices", devices}});
}

void AdNetwork::Initialize(std::function<void(InitializationStatus)> onComplete) {
  Call("Initialize");
  // A repeated call is traced and warned about, but its onComplete is dropped and never runs.
  if (initializing_) return Warn("Initialize called again: ignored");
  initializing_ = true;
  // initializing_ stays set here, so a later Initialize is ignored too and the game sees a
  // start-up that does not finish.
  if (AdSetting("adnetwork.init") == "never") return;
  // Two hops: the delay is timed on the main thread, then the worker raises the result, so
  // onComplete must not assume it is on the main thread.
  After(kAdLatency, [this, onComplete = std::move(onComplete)] {
    worker_.Post([this, onComplete] {
      InitializationStatus status{{{"adnetwork", true}}};
      Callback("OnInitializationComplete", {{"adapters", status.adapters}});
      if (onComplete) onComplete(status);
    });
  });
}

// --- ads

std::shared_ptr<BannerView> AdNetwork::CreateBanner(const std::string& adUnit, AdSize size,
                                                    AdPosition position) {
  auto view = std::make_shared<BannerView>(*this, nextId_++, adUnit, size, position);
  Call("CreateBanner", {{"banner", view->id()},
                        {"adUnit", IdTail(adUnit)},
                        {"width", size.width},
                        {"height", size.height},
                        {"position", static_cast<int>(position)}});
  // The list holds weak pointers, so the caller owns the banner and it goes with the last
  // reference. Expired entries are dropped here to keep the list from growing with each new
  // banner.
  std::erase_if(banners_, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
  banners_.push_back(view);
  return view;
}

void AdNetwork::LoadAppOpenAd(const std::string& adUnit, const AdRequest& request,
                              FullScreenLoaded done) {
  Load(FullScreenFormat::AppOpen, adUnit, request, std::move(done));
}

void AdNetwork::LoadInterstitialAd(const std::string& adUnit, const AdRequest& request,
                                   FullScreenLoaded done) {
  Load(FullScreenFormat::Interstitial, adUnit, request, std::move(done));
}

void AdNetwork::LoadRewardedAd(const std::string& adUnit, const AdRequest& request,
                               FullScreenLoaded done) {
  Load(FullScreenFormat::Rewarded, adUnit, request, std::move(done));
}

void AdNetwork::Load(FullScreenFormat format, const std::string& adUnit, const AdRequest& request,
                     FullScreenLoaded done) {
  std::string name = FullScreenFormatName(format);
  Call("Load" + name + "Ad", {{"adUnit", IdTail(adUnit)}, {"extras", request.extras}});
  After(kAdLatency, [this, format, adUnit, name, done = std::move(done)] {
    // The fill is decided when the answer is due, not when the load is asked for, so plan entries
    // are used in the order the answers arrive.
    if (!Fills(LoadKey(format))) {
      AdError e{AdErrorCode::NoFill, "No fill."};
      Callback("OnAdFailedToLoad",
               {{"format", name}, {"code", static_cast<int>(e.code)}, {"message", e.message}});
      if (done) done(nullptr, e);
      return;
    }
    // The id comes from the counter banners use as well, and only a filled load takes one. The ad
    // lives on only if `done` keeps the pointer.
    auto ad = std::make_shared<FullScreenAd>(*this, nextId_++, format, adUnit);
    Callback("OnAdLoaded", ad->Tag());
    if (done) done(ad, std::nullopt);
  });
}

void AdNetwork::Show(FullScreenAd& ad) {
  std::optional<AdError> error;
  // A used ad is reported as AdAlreadyUsed even while another ad is on screen, because this test
  // comes first.
  if (ad.destroyed_ || ad.shown_)
    error = AdError{AdErrorCode::AdAlreadyUsed, "The ad has already been shown or destroyed."};
  else if (showing_)
    error = AdError{AdErrorCode::NotReady, "Another full-screen ad is on screen."};
  // Held by the queued work below, so the ad outlives a caller that lets go of it right after
  // Show. This needs an ad owned by a shared_ptr, as Load makes it.
  auto self = ad.shared_from_this();
  if (error) {
    After(0, [this, self, e = *error] {
      Callback("OnAdFullScreenContentFailed",
               {{"ad", self->id_}, {"code", static_cast<int>(e.code)}, {"message", e.message}});
      self->OnAdFullScreenContentFailed.Raise(e);
    });
    return;
  }
  ad.shown_ = true;
  // The screen is taken at once, ahead of the opening notification, so a second ad shown in the
  // same frame gets NotReady.
  showingAd_ = self;
  showing_ = FullScreenView{ScreenLabel(ad.format_), engine_.time().realtime,
                            AdSettingNumber("ads.close"), ad.format_ == FullScreenFormat::Rewarded};
  After(0, [this, self] {
    Notify("OnAdFullScreenContentOpened", self->Tag(), self->OnAdFullScreenContentOpened);
    Notify("OnAdImpressionRecorded", self->Tag(), self->OnAdImpressionRecorded);
    Paid(self->Tag(), self->OnAdPaid);
  });
}

// The countdown is over (headless, or the player's close button).
void AdNetwork::Close() {
  // The screen state is cleared before any handler runs, so a handler for the reward or the
  // closing can show the next ad. A second queued Close finds no ad and does nothing.
  auto ad = std::move(showingAd_);
  showingAd_.reset();
  showing_.reset();
  if (!ad) return;
  // The reward comes before the closing notification, and depends on a reward handler having been
  // given, not on the ad's format.
  if (ad->onReward_) {
    Reward r{"coins", 1};
    Callback("OnUserEarnedReward", {{"ad", ad->id_}, {"type", r.type}, {"amount", r.amount}});
    ad->onReward_(r);
  }
  Notify("OnAdFullScreenContentClosed", ad->Tag(), ad->OnAdFullScreenContentClosed);
}

void AdNetwork::CloseFullScreen() {
  // A press during the countdown is ignored; an accepted one takes effect when the queued work
  // next runs.
  if (!showing_ || engine_.time().realtime < showing_->shownAt + showing_->closeAfter) return;
  After(0, [this] { Close(); });
}

void AdNetwork::ClickFullScreen() {
  if (showingAd_) Notify("OnAdClicked", showingAd_->Tag(), showingAd_->OnAdClicked);
}

void AdNetwork::Paid(const nlohmann::json& tag, const SdkEvent<AdValue>& event) {
  std::string micros = AdSetting("adnetwork.paid.micros");
  AdValue v;
  // Text that does not start with a number leaves valueMicros at 0. A setting of "2500" gives 2500
  // micros, which is 0.0025 of the currency unit.
  std::from_chars(micros.data(), micros.data() + micros.size(), v.valueMicros);
  v.currencyCode = AdSetting("adnetwork.paid.currency");
  v.precision = 1;  // estimated
  nlohmann::json args = tag;
  args["micros"] = v.valueMicros;
  args["currency"] = v.currencyCode;
  Callback("OnAdPaid", args);
  event.Raise(v);
}

void AdNetwork::OpenAdInspector(std::function<void(std::optional<AdError>)> closed) {
  Call("OpenAdInspector");
  // A stored callback doubles as the sign that the inspector is open.
  if (inspectorClosed_) {
    AdError e{AdErrorCode::InternalError, "The ad inspector is already open."};
    After(0, [this, closed, e] {
      Callback("OnAdInspectorClosed", {{"error", e.message}});
      if (closed) closed(e);
    });
    return;
  }
  // A caller without a callback gets one that does nothing, since an empty function would read as
  // a closed inspector.
  inspectorClosed_ = closed ? std::move(closed) : [](std::optional<AdError>) {};
  if (!playerCloses) After(AdSettingNumber("ads.close"), [this] { CloseAdInspector(); });
}

void AdNetwork::CloseAdInspector() {
  auto closed = std::move(inspectorClosed_);
  // Set to null explicitly because a moved-from function has no guaranteed state. Doing it before
  // the callback runs lets that callback open the inspector again.
  inspectorClosed_ = nullptr;
  if (!closed) return;
  Callback("OnAdInspectorClosed", {{"error", nullptr}});
  closed(std::nullopt);
}

std::vector<std::shared_ptr<BannerView>> AdNetwork::Banners() const {
  std::vector<std::shared_ptr<BannerView>> out;
  for (auto& w : banners_)
    if (auto b = w.lock(); b && !b->destroyed()) out.push_back(b);
  return out;
}

// Banners overlap at the edge rather than stack, so the heights are not added: 50 and 250 give
// 250.
float AdNetwork::VisibleBannerHeight() const {
  float height = 0;
  for (auto& w : banners_)
    if (auto b = w.lock(); b && !b->destroyed() && b->visible() && b->loaded())
      height = std::max(height, static_cast<float>(b->size().height));
  return height;
}

std::vector<BannerStrip> AdNetwork::VisibleBanners() const {
  std::vector<BannerStrip> out;
  for (auto& b : Banners())
    if (auto strip = b->Strip()) out.push_back(*strip);
  return out;
}

AdNetwork& AdNetworkSdk() { return StandInOf<AdNetwork>(engine()); }

}  // namespace rf::sdk
