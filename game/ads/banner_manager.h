// A banner placement marker on a screen; the banners themselves belong to
// the ad managers.
#pragma once

#include "engine/core/engine.h"

class BannerManager : public rf::Behaviour {};
