#include "game/flow/ab_test_controller.h"

#include "engine/reflect/register.h"
#include "engine/sdk/game_analytics.h"

void ABTestController::Awake() { rf::sdk::GameAnalyticsSdk().Initialize(); }

RF_COMPONENT(ABTestController, rf::Behaviour) {}
