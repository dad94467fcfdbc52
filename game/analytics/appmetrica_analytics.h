// The revenue-analytics reporter: one ad-revenue record per paid impression,
// and custom events whose parameters are a nested JSON object built from a
// list of texts. Fire-and-forget; the revenue reports are safe on any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/ad_values.h"
#include "engine/sdk/revenue_analytics.h"

struct AppmetricaAnalytics {
  // The ad format the ad code passes; values outside the list report as other.
  enum AdFormat : int32_t {
    Banner = 0,
    MREC = 1,
    Interstitial = 2,
    Rewarded = 3,
    AppOpen = 4,
    NativeAd = 5,
  };
  enum AnalyticsType : int32_t { Extras = 0, GameData = 1 };

  // Nothing when admobAd is absent.
  static void ReportRevenue_Admob(const rf::sdk::AdValue* admobAd, AdFormat format,
                                  const std::string& adUnit, const std::string& PlacementName);
  // Nothing when maxAd is absent.
  static void ReportRevenue_Applovin(const rf::sdk::MediationAdInfo* maxAd, AdFormat format,
                                     const std::string& PlacementName);
  // Nothing when data is absent or empty.
  static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>* data);

  // The pieces, for the reports above and their tests.
  static rf::sdk::RevenueAdType AdTypeOf(AdFormat format);
  static std::optional<std::string> PlacementOf(AdFormat format, const std::string& PlacementName);
  static std::string EventNameOf(AnalyticsType type);
  static std::string JsonOf(const std::vector<std::string>& data);

  static inline std::string stringBuilder;  // shared by JsonOf: main thread only
};
