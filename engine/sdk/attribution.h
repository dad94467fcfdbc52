// Offline stand-in for the attribution SDK: ad-revenue records. Safe to call
// from any thread (ad SDKs report paid impressions on their own threads).
#pragma once

#include <optional>
#include <string>

#include "engine/sdk/stand_in.h"

namespace rf::sdk {

struct AdRevenueRecord {
  explicit AdRevenueRecord(std::string source) : source(std::move(source)) {}
  void SetRevenue(double amount, std::string currencyCode) {
    revenue = amount;
    currency = std::move(currencyCode);
  }
  std::string source;
  std::optional<double> revenue;
  std::optional<std::string> currency;
  std::optional<std::string> network;  // the ad-revenue network
  std::optional<std::string> unit;     // the ad-revenue unit
};

class Attribution final : public StandIn {
 public:
  explicit Attribution(Engine& engine) : StandIn(engine, "attribution") {}
  void TrackAdRevenue(const AdRevenueRecord& record);
};

Attribution& AttributionSdk();

}  // namespace rf::sdk
