// Lets a HUD button show or hide a panel (a button calls operations on components).
#pragma once

#include "engine/core/engine.h"

class HudPanel : public rf::Behaviour {
 public:
  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
  void Toggle() { gameObject().SetActive(!gameObject().activeSelf()); }
};
