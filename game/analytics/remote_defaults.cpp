#include "game/analytics/remote_defaults.h"

std::vector<std::pair<std::string, rf::sdk::DefaultValue>> RemoteDefaults() {
  return {
      {"isAppOpen", true},
      {"ABTestAppOpen", false},          // registered only; the ad layer keeps its own preference
      {"CollapsBannerAB5level", false},  // registered only; never read back
      {"isBanner", true},
      {"isBigBanner", true},
      {"isInterstitial", true},
      {"isRewarded", true},
      {"isMaxBanner", false},
      {"IsAdTimer", false},
      {"ram_value", int32_t{300}},
      {"interstitialLevelTime", int32_t{20}},
  };
}
