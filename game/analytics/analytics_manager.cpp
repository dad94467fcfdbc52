/*
 * Builds event names and revenue records and sends them to the backend, game-statistics and
 * attribution SDKs. Each general operation calls an FB_ half and a GA_ half with the same text,
 * and each half can also be called alone. Both halves take their prefixes from the same constants,
 * so an event has the same name in both services. The paid-impression reports go another way: each
 * builds one parameter list for the backend and one record for attribution. Only the backend
 * progression event depends on the firebasecall flag.
 */
#include "game/analytics/analytics_manager.h"

#include <fmt/format.h>

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "engine/sdk/attribution.h"
#include "engine/sdk/game_stats.h"
#include "game/analytics/firebasecall.h"

using namespace rf;

namespace {

// An event name is prefix plus caller text: VideoEvent with "shop" sends ADS_REWARDED_shop.
// Changing a prefix changes the event name in both services.
constexpr const char* kRewarded = "ADS_REWARDED_";
constexpr const char* kInterstitial = "ADS_INTER_";
constexpr const char* kScreen = "GD_SCREEN_";
constexpr const char* kButton = "GD_BTN_";
constexpr const char* kOther = "GD_Other_";

// A parameterless backend event and its log line.
void SendBackend(const std::string& name) {
  sdk::BackendSdk().LogEvent(name);
  Debug::Log("FB_" + name);
}

void SendDesign(const std::string& name) {
  sdk::GameStatsSdk().DesignEvent(name);
  Debug::Log("GA_" + name);
}

// Also false when no firebasecall object exists, so callers need no null test of their own.
bool BackendInitialised() {
  firebasecall* fb = firebasecall::Instance.get();
  return fb && fb->firebaseInitialized;
}

}  // namespace

// GA_ProgressionEvent passes the same codes unchanged to the game-statistics SDK, so renumbering a
// case here alters only the text and breaks the match between the two.
std::string ProgressionStatusText(int32_t id) {
  switch (id) {
    case 1:
      return "GD_LVL_Start";
    case 2:
      return "GD_LVL_Complete";
    case 3:
      return "GD_LVL_Fail";
    case 4:
      return "GD_LVL_Tie";
    case 5:
      return "GD_LVL_Retry";
    default:
      return "";
  }
}

void AnalyticsManager::Awake() {
  if (!instance) instance = this;
  // Keeps the object across scene loads, so that instance stays usable in later scenes.
  DontDestroyOnLoad(gameObject());
}

void AnalyticsManager::ProgressionEvent(int32_t Id, int32_t LevelNumber) {
  std::string text = ProgressionStatusText(Id);
  FB_ProgressionEvent(text, LevelNumber);
  GA_ProgressionEvent(Id, text, LevelNumber);
}

void AnalyticsManager::FB_ProgressionEvent(const std::string& msg, int32_t LevelNumber) {
  // The event is dropped, not queued, while the backend is not initialised; ProgressionEvent still
  // sends the game-statistics half.
  if (!BackendInitialised()) return;
  std::string name = msg + std::to_string(LevelNumber);
  sdk::BackendSdk().LogEvent(name);
  Debug::Log("FB_ProgressionEvent :" + name);
}

void AnalyticsManager::GA_ProgressionEvent(int32_t Id, const std::string& msg,
                                           int32_t LevelNumber) {
  // The level goes out twice: Id 2 at level 7 gives a progression event with 2 and "7", then a
  // design event named GD_LVL_Complete7.
  std::string name = msg + std::to_string(LevelNumber);
  sdk::GameStatsSdk().ProgressionEvent(Id, std::to_string(LevelNumber));
  sdk::GameStatsSdk().DesignEvent(name);
  Debug::Log("GA_ProgressionEvent :" + name);
}

void AnalyticsManager::VideoEvent(const std::string& p) {
  FB_VideoEvent(p);
  GA_VideoEvent(p);
}
void AnalyticsManager::InterstitialEvent(const std::string& p) {
  FB_InterstitialEvent(p);
  GA_InterstitialEvent(p);
}
void AnalyticsManager::CustomScreenEvent(const std::string& p) {
  FB_CustomScreenEvent(p);
  GA_CustomScreenEvent(p);
}
void AnalyticsManager::CustomBtnEvent(const std::string& p) {
  FB_CustomBtnEvent(p);
  GA_CustomBtnEvent(p);
}
void AnalyticsManager::CustomOtherEvent(const std::string& p) {
  FB_CustomOtherEvent(p);
  GA_CustomOtherEvent(p);
}

void AnalyticsManager::FB_VideoEvent(const std::string& p) { SendBackend(kRewarded + p); }
void AnalyticsManager::FB_InterstitialEvent(const std::string& p) {
  SendBackend(kInterstitial + p);
}
void AnalyticsManager::FB_CustomScreenEvent(const std::string& p) { SendBackend(kScreen + p); }
void AnalyticsManager::FB_CustomBtnEvent(const std::string& p) { SendBackend(kButton + p); }
void AnalyticsManager::FB_CustomOtherEvent(const std::string& p) { SendBackend(kOther + p); }
void AnalyticsManager::GA_VideoEvent(const std::string& p) { SendDesign(kRewarded + p); }
void AnalyticsManager::GA_InterstitialEvent(const std::string& p) { SendDesign(kInterstitial + p); }
void AnalyticsManager::GA_CustomScreenEvent(const std::string& p) { SendDesign(kScreen + p); }
void AnalyticsManager::GA_CustomBtnEvent(const std::string& p) { SendDesign(kButton + p); }
void AnalyticsManager::GA_CustomOtherEvent(const std::string& p) { SendDesign(kOther + p); }

// ------------------------------------------------------------ paid impressions

double AdValueInUnits(int64_t valueMicros) {
  float micros = static_cast<float>(valueMicros);
  float units = micros / 1000000.0f;
  return static_cast<double>(units);
}

// The adType text goes in behind a prefix, so "Banner" is sent as Admob_Banner.
std::vector<sdk::Parameter> AdmobImpressionParameters(const sdk::AdValue& admobAd,
                                                      const std::string& adType) {
  return {{"ad_platform", std::string("Admob")},
          {"ad_source", std::string("Simple Admob")},
          {"ad_format", "Admob_" + adType},
          {"value", AdValueInUnits(admobAd.valueMicros)},
          {"currency", admobAd.currencyCode}};
}

// The revenue is used as it stands, without the micros division of the Admob list.
std::vector<sdk::Parameter> MaxImpressionParameters(const sdk::MediationAdInfo& info) {
  return {{"ad_platform", std::string("AppLovin")},
          {"ad_source", info.networkName},
          {"ad_unit_name", info.adUnitIdentifier},
          {"ad_format", info.adFormat},
          {"value", info.revenue},
          {"currency", std::string("USD")}};
}

void AnalyticsManager::Revenue_ReportAdmob(const sdk::AdValue& admobAd, const std::string& adType) {
  double value = AdValueInUnits(admobAd.valueMicros);
  // One list serves both events, so ad_impression and paid_ad_impression carry the same parameters
  // for an impression.
  auto params = AdmobImpressionParameters(admobAd, adType);
  sdk::BackendSdk().LogEvent("ad_impression", params);
  sdk::BackendSdk().LogEvent("paid_ad_impression", params);
  sdk::AdRevenueRecord record("admob_sdk");
  record.SetRevenue(value, "USD");
  sdk::AttributionSdk().TrackAdRevenue(record);
  sdk::AttributionSdk().LogOnMainThread(fmt::format("EnterAdmob{}", value));
}

void AnalyticsManager::Revenue_ReportMax(const std::string& /*adUnitId*/,
                                         const sdk::MediationAdInfo& impressionData) {
  // Unlike the Admob report, this record also names the network and the unit, both from
  // impressionData; the adUnitId argument is unused.
  sdk::AdRevenueRecord record("applovin_max_sdk");
  record.SetRevenue(impressionData.revenue, "USD");
  record.network = impressionData.networkName;
  record.unit = impressionData.adUnitIdentifier;
  sdk::AttributionSdk().TrackAdRevenue(record);
  sdk::AttributionSdk().LogOnMainThread("EnterMax" + impressionData.ToString());
  auto params = MaxImpressionParameters(impressionData);
  sdk::BackendSdk().LogEvent("ad_impression", params);
  sdk::BackendSdk().LogEvent("paid_ad_impression", params);
}

RF_COMPONENT(AnalyticsManager, Behaviour) {
  t.staticField("instance", &AnalyticsManager::instance);
  t.op("VideoEvent", &AnalyticsManager::VideoEvent);
  t.op("InterstitialEvent", &AnalyticsManager::InterstitialEvent);
  t.op("CustomScreenEvent", &AnalyticsManager::CustomScreenEvent);
  t.op("CustomBtnEvent", &AnalyticsManager::CustomBtnEvent);
  t.op("CustomOtherEvent", &AnalyticsManager::CustomOtherEvent);
  t.op("FB_VideoEvent", &AnalyticsManager::FB_VideoEvent);
  t.op("FB_InterstitialEvent", &AnalyticsManager::FB_InterstitialEvent);
  t.op("FB_CustomScreenEvent", &AnalyticsManager::FB_CustomScreenEvent);
  t.op("FB_CustomBtnEvent", &AnalyticsManager::FB_CustomBtnEvent);
  t.op("FB_CustomOtherEvent", &AnalyticsManager::FB_CustomOtherEvent);
  t.op("GA_VideoEvent", &AnalyticsManager::GA_VideoEvent);
  t.op("GA_InterstitialEvent", &AnalyticsManager::GA_InterstitialEvent);
  t.op("GA_CustomScreenEvent", &AnalyticsManager::GA_CustomScreenEvent);
  t.op("GA_CustomBtnEvent", &AnalyticsManager::GA_CustomBtnEvent);
  t.op("GA_CustomOtherEvent", &AnalyticsManager::GA_CustomOtherEvent);
}
