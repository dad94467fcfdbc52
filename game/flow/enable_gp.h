// Hands over from the start-up scene to the game manager: a scene event
// enables it, and its first enabling loads the level of the stored index.
#pragma once

#include "engine/core/engine.h"

class EnableGP : public rf::Behaviour {
 public:
  rf::Ref<rf::Behaviour> GMnger;  // the start-up scene's GameManager
  void EnableGManager();
};
