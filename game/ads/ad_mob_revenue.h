// A paid ad-network impression to the revenue reporters: the analytics
// facade (when one is registered) first, the revenue-analytics SDK second.
#pragma once

#include <string>

#include "engine/sdk/ad_values.h"
#include "game/analytics/appmetrica_analytics.h"

void ReportAdNetworkRevenue(const rf::sdk::AdValue& value, const std::string& adType,
                            AppmetricaAnalytics::AdFormat format, const std::string& adUnit);
