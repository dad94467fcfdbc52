#include "engine/sdk/ad_values.h"

#include <fmt/format.h>

#include "engine/sdk/ad_common.h"

namespace rf::sdk {

// Log lines show an ad unit by its last four characters only.
std::string MediationAdInfo::ToString() const {
  return fmt::format("[AdInfo adUnitIdentifier: {}, adFormat: {}, networkName: {}, revenue: {}]",
                     IdTail(adUnitIdentifier), adFormat, networkName, revenue);
}

}  // namespace rf::sdk
