/*
 * Initializes GameStatsSdk from Awake and keeps no state of its own.
 */
#include "game/flow/ab_test_controller.h"

#include "engine/reflect/register.h"
#include "engine/sdk/game_stats.h"

void ABTestController::Awake() { rf::sdk::GameStatsSdk().Initialize(); }

RF_COMPONENT(ABTestController, rf::Behaviour) {}
