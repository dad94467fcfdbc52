#include "game/flow/splash_to_gameplay.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"

using namespace rf;

void SplashToGameplay::LoadGameplay() { StartCoroutine(ShowLoading()); }

Routine SplashToGameplay::ShowLoading() {
  Time::setTimeScale(1);
  if (loading) loading->SetActive(true);
  co_await WaitForSeconds(loadingDelay);
  // The overlay stays up; the game manager's start loads the first level.
  Debug::Log("show async load");
}

RF_COMPONENT(SplashToGameplay, Behaviour) {
  t.field("loading", &SplashToGameplay::loading);
  t.field("loadingDelay", &SplashToGameplay::loadingDelay);
  t.op("LoadGameplay", &SplashToGameplay::LoadGameplay);
}
