/*
 * Turns publisher hooks into log lines and forwards a watched rewarded ad to an optional callback;
 * the only state is that static callback.
 */
#include "game/analytics/data_gp.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"

using namespace rf;

void Data_GP::Start() {
  DontDestroyOnLoad(gameObject());
  Debug::Log("I Exist");
}

void Data_GP::CoinsAddition(int32_t coins) { Debug::Log(std::to_string(coins) + " Coins Added"); }

void Data_GP::GoldAddition(int32_t coins) { Debug::Log(std::to_string(coins) + " Gold Added"); }

void Data_GP::RewardedAdWatched() {
  // Calling an empty std::function throws, so an unset callback is skipped.
  if (RewardedAdShown) RewardedAdShown();
}

void Data_GP::SendImpressionName(const std::string& AdType, const std::string& Status) {
  Debug::Log(AdType + " " + Status);
}

void Data_GP::SendExcaptionName(const std::string&, const std::string&) {}

RF_COMPONENT(Data_GP, Behaviour) {}
