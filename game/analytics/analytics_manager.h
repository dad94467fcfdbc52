// The one door to the two analytics services: each family operation builds
// the event name from the family's prefix and the caller's text and sends it
// to the backend SDK (a named event) and to the game-analytics SDK (a design
// event; progression also as a progression event). It also forwards each
// paid ad impression to the backend and attribution SDKs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sdk/ad_values.h"
#include "engine/sdk/backend.h"

class AnalyticsManager : public rf::Behaviour {
 public:
  static inline rf::Ref<AnalyticsManager> instance;

  void Awake() override;

  void ProgressionEvent(int32_t Id, int32_t LevelNumber);
  void VideoEvent(const std::string& placement);
  void InterstitialEvent(const std::string& placement);
  void CustomScreenEvent(const std::string& placement);
  void CustomBtnEvent(const std::string& placement);
  void CustomOtherEvent(const std::string& placement);

  // Backend SDK only.
  void FB_ProgressionEvent(const std::string& msg, int32_t LevelNumber);
  void FB_VideoEvent(const std::string& placement);
  void FB_InterstitialEvent(const std::string& placement);
  void FB_CustomScreenEvent(const std::string& placement);
  void FB_CustomBtnEvent(const std::string& placement);
  void FB_CustomOtherEvent(const std::string& placement);
  // Game-analytics SDK only.
  void GA_ProgressionEvent(int32_t Id, const std::string& msg, int32_t LevelNumber);
  void GA_VideoEvent(const std::string& placement);
  void GA_InterstitialEvent(const std::string& placement);
  void GA_CustomScreenEvent(const std::string& placement);
  void GA_CustomBtnEvent(const std::string& placement);
  void GA_CustomOtherEvent(const std::string& placement);

  // Paid impressions; safe on the ad SDKs' threads.
  void Revenue_ReportAdmob(const rf::sdk::AdValue& admobAd, const std::string& adType);
  void Revenue_ReportMax(const std::string& adUnitId,
                         const rf::sdk::MediationAdInfo& impressionData);
};

// "GD_LVL_Start" for 1 ... "GD_LVL_Retry" for 5; empty for other codes.
std::string ProgressionStatusText(int32_t id);

// The ad-network value in currency units, worked out in 32-bit floats as the
// reports have always done: 50000 micros give 0.05000000074505806.
double AdValueInUnits(int64_t valueMicros);

// The parameter lists of the two impression events, in the order they are sent.
std::vector<rf::sdk::Parameter> AdmobImpressionParameters(const rf::sdk::AdValue& admobAd,
                                                          const std::string& adType);
std::vector<rf::sdk::Parameter> MaxImpressionParameters(const rf::sdk::MediationAdInfo& info);
