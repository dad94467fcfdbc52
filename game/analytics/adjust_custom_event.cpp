/*
 * Builds one ad revenue record from the mediation data and hands it to the attribution SDK,
 * followed by a log line. The ad unit is taken from impressionData, and the separate adUnitId
 * argument is ignored.
 */
#include "game/analytics/adjust_custom_event.h"

#include "engine/reflect/register.h"
#include "engine/sdk/attribution.h"

using namespace rf;

void AdjustCustomEvent::SendMaxRevEvent(const std::string& /*adUnitId*/,
                                        const sdk::MediationAdInfo& impressionData) {
  sdk::AdRevenueRecord record("applovin_max_sdk");
  record.SetRevenue(impressionData.revenue, "USD");
  record.network = impressionData.networkName;
  record.unit = impressionData.adUnitIdentifier;
  sdk::AttributionSdk().TrackAdRevenue(record);
  sdk::AttributionSdk().LogOnMainThread("EnterMax" + impressionData.ToString());
}

RF_COMPONENT(AdjustCustomEvent, Behaviour) {
  t.staticField("Instance", &AdjustCustomEvent::Instance);
}
