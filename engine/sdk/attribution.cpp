#include "engine/sdk/attribution.h"

#include "engine/core/game_api.h"

namespace rf::sdk {

namespace {

template <class T>
nlohmann::json OrNull(const std::optional<T>& v) {
  return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

}  // namespace

void Attribution::TrackAdRevenue(const AdRevenueRecord& r) {
  Call("TrackAdRevenue", {{"source", r.source},
                          {"revenue", OrNull(r.revenue)},
                          {"currency", OrNull(r.currency)},
                          {"network", OrNull(r.network)},
                          {"unit", OrNull(r.unit)}});
}

Attribution& AttributionSdk() { return StandInOf<Attribution>(engine()); }

}  // namespace rf::sdk
