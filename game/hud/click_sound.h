// On a HUD button: every click plays the AudioSource on the button's object.
// A listener, not one of the button's calls, so the click's trace is unchanged.
#pragma once

#include "engine/core/engine.h"

class ClickSound : public rf::Behaviour {
 public:
  void Awake() override;
};
