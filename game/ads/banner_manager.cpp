/*
 * Registers BannerManager as a component with no fields or operations.
 */
#include "game/ads/banner_manager.h"

#include "engine/reflect/register.h"

using namespace rf;

RF_COMPONENT(BannerManager, Behaviour) {}
