/*
 * Registers the marker component with the engine, without fields or operations.
 */
#include "game/ads/rewarded_ads_controller.h"

#include "engine/reflect/register.h"

using namespace rf;

RF_COMPONENT(RewardedAdsController, Behaviour) {}
