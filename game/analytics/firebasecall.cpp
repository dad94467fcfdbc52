/*
 * Runs the backend start-up as a chain of main-thread continuations. Awake starts the dependency
 * check, an available result leads to InitializeFirebase, and registering the defaults leads to
 * the fetch, whose success activates the values and hands over to GetRemoteData. Each link starts
 * the next, so a failed check or fetch ends the chain and leaves GlobalConstant as it was. The
 * online report runs beside the chain and does not wait for it.
 */
#include "game/analytics/firebasecall.h"

#include "engine/core/game_api.h"
#include "engine/platform/reachability.h"
#include "engine/reflect/register.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/remote_defaults.h"
#include "game/flow/global_constant.h"

using namespace rf;

namespace {

// Continuations outlive nothing: a bootstrap destroyed meanwhile is skipped.
template <class F>
auto IfAlive(firebasecall* self, F fn) {
  // The lambda holds a Ref instead of the raw pointer, because the task may finish after the
  // component is gone; fn then gets a live object or is not called.
  return [ref = Ref<firebasecall>(self), fn](const auto& task) {
    if (firebasecall* fb = ref.get()) fn(*fb, task);
  };
}

}  // namespace

void firebasecall::Awake() {
  DontDestroyOnLoad(gameObject());
  if (!Instance) Instance = this;
  OnFireBase();
}

void firebasecall::OnFireBase() {
  sdk::BackendSdk().CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
      IfAlive(this, [](firebasecall& fb, const sdk::Task<sdk::DependencyStatus>& task) {
        sdk::DependencyStatus status = task.Result();
        // Stored before the branch, so the field shows the result of a failed check too.
        fb.dependencyStatus = static_cast<int32_t>(status);
        if (status == sdk::DependencyStatus::Available)
          fb.InitializeFirebase();
        else
          Debug::LogError("Could not resolve all backend dependencies: " +
                          sdk::DependencyStatusName(status));
      }));
}

void firebasecall::InitializeFirebase() {
  // Set before the configuration arrives: true does not mean that GlobalConstant holds the
  // server's values yet.
  firebaseInitialized = true;
  sdk::Backend& backend = sdk::BackendSdk();
  backend.SetAnalyticsCollectionEnabled(true);
  backend.SetUserProperty("sign_up_method", "Google");
  backend.DefaultInstance();
  backend.LogEvent("level_start");
  // The fetch waits for the defaults to be registered, while CheckInterNet below runs straight
  // away.
  backend.SetDefaultsAsync(RemoteDefaults())
      .ContinueWithOnMainThread(IfAlive(
          this, [](firebasecall& fb, const sdk::Task<sdk::Unit>&) { fb.FetchDataAsync(); }));
  CheckInterNet();
}

sdk::Task<sdk::Unit> firebasecall::FetchDataAsync() {
  Debug::Log("Fetching data...");
  // The returned task covers the fetch and FetchComplete, but not the activation that
  // FetchComplete starts, so its end does not mean the values have been copied.
  return sdk::BackendSdk().FetchAsync(0).ContinueWithOnMainThread(IfAlive(
      this, [](firebasecall& fb, const sdk::Task<sdk::Unit>& task) { fb.FetchComplete(task); }));
}

void firebasecall::FetchComplete(const sdk::Task<sdk::Unit>& fetchTask) {
  // A cancelled or faulted task is only logged here; what happens next depends on the status that
  // the backend reports below.
  if (fetchTask.IsCanceled())
    Debug::Log("Fetch canceled.");
  else if (fetchTask.IsFaulted())
    Debug::Log("Fetch encountered an error.");
  sdk::Backend& backend = sdk::BackendSdk();
  sdk::ConfigInfo info = backend.Info();
  switch (info.lastFetchStatus) {
    case sdk::LastFetchStatus::Success:
      // Fetched values are read only after activation has finished. The continuation ignores the
      // bool result, so GetRemoteData runs whether it is true or false. fetchTime is captured by
      // value because info is a local that is gone by then.
      backend.ActivateAsync().ContinueWithOnMainThread(
          IfAlive(this, [fetchTime = info.fetchTime](firebasecall& fb, const sdk::Task<bool>&) {
            Debug::Log("Remote data loaded and ready (last fetch time " +
                       sdk::DateTimeText(fetchTime) + ").");
            fb.GetRemoteData();
          }));
      break;
    case sdk::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled)
        Debug::Log("Fetch throttled until " + sdk::DateTimeText(info.throttledEndTime));
      else if (info.lastFetchFailureReason == sdk::FetchFailureReason::Error)
        Debug::Log("Fetch failed for unknown reason");
      break;
    case sdk::LastFetchStatus::Pending:
      Debug::Log("Latest Fetch call still pending.");
      break;
  }
}

void firebasecall::GetRemoteData() {
  sdk::Backend& backend = sdk::BackendSdk();
  GlobalConstant::isAppOpen = backend.GetBool("isAppOpen");
  GlobalConstant::isBanner = backend.GetBool("isBanner");
  GlobalConstant::isMaxBanner = backend.GetBool("isMaxBanner");
  GlobalConstant::isBigBanner = backend.GetBool("isBigBanner");
  GlobalConstant::isInterstitial = backend.GetBool("isInterstitial");
  GlobalConstant::isRewarded = backend.GetBool("isRewarded");
  GlobalConstant::ram_value = backend.GetLong("ram_value");
  // The key differs from the field: IsAb is filled from "IsAdTimer".
  GlobalConstant::IsAb = backend.GetBool("IsAdTimer");
  GlobalConstant::IsBannerCollap = false;
  // Only the low 32 bits are kept.
  GlobalConstant::interstitialLevelTime =
      static_cast<int32_t>(static_cast<uint32_t>(backend.GetLong("interstitialLevelTime")));
  Debug::Log(std::string(" #Remote_Test_ Collapsible banner=") +
             (GlobalConstant::IsBannerCollap ? "true" : "false"));
}

void firebasecall::CheckInterNet() {
  AnalyticsManager* am = AnalyticsManager::instance.get();
  // Without an AnalyticsManager there is nobody to report through, so the check ends silently.
  if (!am) return;
  bool online =
      Application::internetReachability() != Application::NetworkReachability::NotReachable;
  const char* event = online ? "Internet_Available" : "Internet_Notavailable";
  am->FB_CustomOtherEvent(event);
  am->GA_CustomOtherEvent(event);
}

RF_COMPONENT(firebasecall, Behaviour) {
  t.staticField("Instance", &firebasecall::Instance);
  t.field("dependencyStatus", &firebasecall::dependencyStatus);
  t.field("firebaseInitialized", &firebasecall::firebaseInitialized);
  t.op("OnFireBase", &firebasecall::OnFireBase);
  t.op("InitializeFirebase", &firebasecall::InitializeFirebase);
  t.op("GetRemoteData", &firebasecall::GetRemoteData);
  t.op("CheckInterNet", &firebasecall::CheckInterNet);
}
