// Switches of the ad layer and thresholds of its gates. Built-in defaults
// apply until remote configuration overwrites them; readers read at the
// moment they decide.
#pragma once

#include <cstdint>

struct GlobalConstant {
  static inline int32_t interstitialLevelTime = 0;  // seconds between interstitials, at least
  static inline int64_t ram_value = 300;            // free memory (MB) needed by the memory gate
  static inline bool isAppOpen = true;
  static inline bool isBanner = true;
  static inline bool isMaxBanner = true;
  static inline bool isBigBanner = true;
  static inline bool isInterstitial = true;
  static inline bool isRewarded = true;
  static inline bool IsAb = false;
  static inline bool IsBannerCollap = true;
};
