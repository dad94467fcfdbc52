// Data hooks for a publisher's dashboard that only write log lines. Nothing
// in the game calls them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/engine.h"

class Data_GP : public rf::Behaviour {
 public:
  // Called by RewardedAdWatched when set; nothing sets it.
  static inline std::function<void()> RewardedAdShown;

  void Start() override;
  static void CoinsAddition(int32_t coins);
  static void GoldAddition(int32_t coins);
  static void RewardedAdWatched();
  static void SendImpressionName(const std::string& AdType, const std::string& Status);
  static void SendExcaptionName(const std::string& PlaceName, const std::string& Name);
};
