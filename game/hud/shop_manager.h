// A field-less HUD component of the start-up scene; it owns the
// pointer-over-interface test the drag controller asks before picking.
#pragma once

#include "engine/core/engine.h"

class ShopManager : public rf::Behaviour {
 public:
  // Any HUD element under the pointer right now.
  static bool IsPointerOverUIObject();
  void Start() override;
  void ShopEnableDisable() {}
};
