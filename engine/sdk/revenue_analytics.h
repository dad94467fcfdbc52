// Offline stand-in for the revenue-analytics SDK: ad-revenue reports and
// custom events whose parameters are a JSON text. Safe to call from any
// thread. A custom event whose text is not JSON is refused with a warning,
// as the real service refuses it.
#pragma once

#include <optional>
#include <string>

#include "engine/sdk/stand_in.h"

namespace rf::sdk {

enum class RevenueAdType { Banner, Mrec, Interstitial, Rewarded, Native, Other };
const char* RevenueAdTypeName(RevenueAdType type);  // "banner", "mrec", ...

struct AdRevenueReport {
  double amount = 0;
  std::string currency;
  std::optional<RevenueAdType> adType;
  std::optional<std::string> network;
  std::optional<std::string> unitId;
  std::optional<std::string> placement;
};

class RevenueAnalytics final : public StandIn {
 public:
  explicit RevenueAnalytics(Engine& engine) : StandIn(engine, "revenue") {}
  void ReportAdRevenue(const AdRevenueReport& report);
  void ReportEvent(const std::string& name, const std::string& json);
};

RevenueAnalytics& RevenueSdk();

}  // namespace rf::sdk
