/*
 * OnEnable hands the engine a delayed destroy of the whole game object, not just this component.
 */
#include "game/ads/destroy_ads_load_pannel.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"

using namespace rf;

namespace {
constexpr float kPanelSeconds = 0.3f;
}

void DestroyAdsLoadPannel::OnEnable() { Destroy(&gameObject(), kPanelSeconds); }

RF_COMPONENT(DestroyAdsLoadPannel, Behaviour) {}
