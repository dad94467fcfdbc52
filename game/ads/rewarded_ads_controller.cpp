#include "game/ads/rewarded_ads_controller.h"

#include "engine/reflect/register.h"

RF_COMPONENT(RewardedAdsController, Behaviour) {}
