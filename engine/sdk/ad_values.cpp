#include "engine/sdk/ad_values.h"

#include <fmt/format.h>

namespace rf::sdk {

std::string MediationAdInfo::ToString() const {
  return fmt::format("[AdInfo adUnitIdentifier: {}, adFormat: {}, networkName: {}, revenue: {}]",
                     adUnitIdentifier, adFormat, networkName, revenue);
}

}  // namespace rf::sdk
