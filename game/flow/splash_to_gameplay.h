// The start-up scene's loading overlay: shown for loadingDelay seconds.
#pragma once

#include "engine/core/engine.h"

class SplashToGameplay : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> loading;  // the loading overlay
  float loadingDelay = 0;           // seconds of game time

  void Start() override { LoadGameplay(); }
  void LoadGameplay();

 private:
  rf::Routine ShowLoading();
};
