// A rewarded-ad placement marker on a screen; no rewarded ad is set up.
#pragma once

#include "engine/core/engine.h"

class RewardedAdsController : public rf::Behaviour {};
