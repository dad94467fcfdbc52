/*
 * Forwards one paid impression twice: a missing analytics manager skips only the first report, and
 * the second still goes out.
 */
#include "game/ads/ad_mob_revenue.h"

#include "game/analytics/analytics_manager.h"

void ReportAdNetworkRevenue(const rf::sdk::AdValue& value, const std::string& adType,
                            AppmetricaAnalytics::AdFormat format, const std::string& adUnit) {
  if (AnalyticsManager* am = AnalyticsManager::instance.get())
    am->Revenue_ReportAdmob(value, adType);
  AppmetricaAnalytics::ReportRevenue_Admob(&value, format, adUnit, "");
}
