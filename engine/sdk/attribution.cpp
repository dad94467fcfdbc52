/*
 * Writes each ad-revenue record to the trace as one call; the source goes in directly, being
 * required, and the optional fields go through OrNull.
 */
#include "engine/sdk/attribution.h"

#include "engine/core/game_api.h"
#include "engine/sdk/profile.h"

namespace rf::sdk {

void Attribution::TrackAdRevenue(const AdRevenueRecord& r) {
  Call("TrackAdRevenue", {{"source", r.source},
                          {"revenue", OrNull(r.revenue)},
                          {"currency", OrNull(r.currency)},
                          {"network", OrNull(r.network)},
                          {"unit", OrNull(r.unit)}});
}

Attribution& AttributionSdk() { return StandInOf<Attribution>(engine()); }

}  // namespace rf::sdk
