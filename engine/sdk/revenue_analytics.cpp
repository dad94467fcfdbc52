/*
 * Turns ad-revenue reports and custom events into traced calls through the base class, which moves
 * the work to the main thread when the caller is elsewhere.
 */
#include "engine/sdk/revenue_analytics.h"

#include "engine/core/game_api.h"
#include "engine/sdk/profile.h"

namespace rf::sdk {

const char* RevenueAdTypeName(RevenueAdType type) {
  switch (type) {
    case RevenueAdType::Banner:
      return "banner";
    case RevenueAdType::Mrec:
      return "mrec";
    case RevenueAdType::Interstitial:
      return "interstitial";
    case RevenueAdType::Rewarded:
      return "rewarded";
    case RevenueAdType::Native:
      return "native";
    case RevenueAdType::Other:
      return "other";
  }
  return "other";
}

void RevenueAnalytics::ReportAdRevenue(const AdRevenueReport& r) {
  // A report without an ad type is traced with a JSON null, so the field is present in the
  // arguments either way.
  nlohmann::json adType = r.adType ? nlohmann::json(RevenueAdTypeName(*r.adType)) : nullptr;
  Call("ReportAdRevenue", {{"amount", r.amount},
                           {"currency", r.currency},
                           {"adType", adType},
                           {"network", OrNull(r.network)},
                           {"unitId", OrNull(r.unitId)},
                           {"placement", OrNull(r.placement)}});
}

// The call is traced before its text is checked, so a refused event still shows in the trace,
// followed by the warning. accept only tests the syntax and does not throw.
void RevenueAnalytics::ReportEvent(const std::string& name, const std::string& json) {
  Call("ReportEvent", {{"name", name}, {"json", json}});
  if (!nlohmann::json::accept(json))
    Warn("event '" + name + "' dropped: its parameters are not JSON: " + json);
}

RevenueAnalytics& RevenueSdk() { return StandInOf<RevenueAnalytics>(engine()); }

}  // namespace rf::sdk
