/*
 * Converts ad revenue and custom events into reports for the revenue SDK. Both revenue methods
 * fill the same report type and share AdTypeOf and PlacementOf; they differ in where the amount,
 * network and unit come from. ReportCustomEvent names its event with EventNameOf and nests its
 * texts with JsonOf, which builds them in stringBuilder, a buffer kept between calls and cleared
 * at the start of each.
 */
#include "game/analytics/appmetrica_analytics.h"

#include <algorithm>
#include <cctype>

#include "game/analytics/analytics_manager.h"

using namespace rf;

sdk::RevenueAdType AppmetricaAnalytics::AdTypeOf(AdFormat format) {
  switch (format) {
    case Banner:
      return sdk::RevenueAdType::Banner;
    case MREC:
      return sdk::RevenueAdType::Mrec;
    case Interstitial:
      return sdk::RevenueAdType::Interstitial;
    case Rewarded:
      return sdk::RevenueAdType::Rewarded;
    case NativeAd:
      return sdk::RevenueAdType::Native;
    case AppOpen:
      break;  // the service's own app-open type is not used
  }
  return sdk::RevenueAdType::Other;
}

std::optional<std::string> AppmetricaAnalytics::PlacementOf(AdFormat format,
                                                            const std::string& PlacementName) {
  // Only a named interstitial or rewarded ad has a placement, in lowercase: "Main_Menu" becomes
  // "main_menu", while a banner's name is dropped.
  if (PlacementName.empty() || (format != Interstitial && format != Rewarded)) return std::nullopt;
  std::string lower = PlacementName;
  // std::tolower is undefined for most negative values, which a plain char may hold, hence the
  // unsigned char parameter.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

void AppmetricaAnalytics::ReportRevenue_Admob(const sdk::AdValue* admobAd, AdFormat format,
                                              const std::string& adUnit,
                                              const std::string& PlacementName) {
  if (!admobAd) return;
  sdk::AdRevenueReport report;
  report.amount = AdValueInUnits(admobAd->valueMicros);
  report.currency = "USD";
  report.adType = AdTypeOf(format);
  report.network = "Admob_Native";
  report.unitId = adUnit;
  report.placement = PlacementOf(format, PlacementName);
  sdk::RevenueSdk().ReportAdRevenue(report);
}

void AppmetricaAnalytics::ReportRevenue_Applovin(const sdk::MediationAdInfo* maxAd, AdFormat format,
                                                 const std::string& PlacementName) {
  if (!maxAd) return;
  sdk::AdRevenueReport report;
  report.amount = maxAd->revenue;
  report.currency = "USD";
  report.adType = AdTypeOf(format);
  report.network = maxAd->networkName;
  report.unitId = maxAd->adUnitIdentifier;
  report.placement = PlacementOf(format, PlacementName);
  sdk::RevenueSdk().ReportAdRevenue(report);
}

std::string AppmetricaAnalytics::EventNameOf(AnalyticsType type) {
  switch (type) {
    case Extras:
      return "Extras";
    case GameData:
      return "GameData";
  }
  // A value outside the cases above is sent as its number, so the event still has a name.
  return std::to_string(static_cast<int32_t>(type));
}

// The texts go in as they are, unescaped: a quote or backslash in one would
// break the JSON. That is safe only because every sender passes fixed texts
// (and numbers); keep it so, or escape here.
std::string AppmetricaAnalytics::JsonOf(const std::vector<std::string>& data) {
  stringBuilder.clear();
  // Each text but the last opens an object and is its key, and the last is the innermost value: a,
  // b, c gives {"a":{"b":"c"}}.
  for (size_t i = 0; i + 1 < data.size(); ++i) stringBuilder += "{\"" + data[i] + "\":";
  // Taking back() needs at least one element, which ReportCustomEvent ensures by returning early
  // on empty data. A single text gives just a quoted string, without braces.
  stringBuilder += "\"" + data.back() + "\"";
  stringBuilder.append(data.size() - 1, '}');
  return stringBuilder;
}

void AppmetricaAnalytics::ReportCustomEvent(AnalyticsType type,
                                            const std::vector<std::string>* data) {
  if (!data || data->empty()) return;
  sdk::RevenueSdk().ReportEvent(EventNameOf(type), JsonOf(*data));
}
