#include "game/ads/banner_manager.h"

#include "engine/reflect/register.h"

RF_COMPONENT(BannerManager, Behaviour) {}
