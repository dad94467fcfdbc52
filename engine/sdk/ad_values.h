// What the ad SDKs hand over with a paid impression, as the revenue
// reporters receive it.
#pragma once

#include <cstdint>
#include <string>

namespace rf::sdk {

// The ad-network SDK's ad value.
struct AdValue {
  int64_t valueMicros = 0;  // millionths of the currency unit
  std::string currencyCode;
  int32_t precision = 0;  // how exact the value is; informational
};

// The mediation SDK's ad information.
struct MediationAdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;  // as the SDK names it: "BANNER", "INTER", ...
  std::string networkName;
  double revenue = 0;  // currency units, US dollars
  // The SDK's own text form, for log lines (the ad unit's last four characters).
  std::string ToString() const;
};

}  // namespace rf::sdk
