// A scene event: calls an operation by name when the primary pointer goes down
// on the play area, that is anywhere the HUD does not take the press. It takes
// nothing from the press either, so the same press still starts a drag. Lets
// a hint overlay end itself on the player's first touch.
#pragma once

#include <string>

#include "engine/core/engine.h"

class PlayAreaPress : public rf::Behaviour {
 public:
  rf::Ref<rf::Component> target;
  std::string op;

  void Update() override;
};
