// Conversions between the 1280 x 720 reference layout and the real screen, and
// bulk switches for HUD objects and their colliders. All class-level.
#pragma once

#include <vector>

#include "engine/core/engine.h"

class AppController_GP : public rf::Behaviour {
 public:
  // Reference pixels to screen pixels, and back. 32-bit float arithmetic in a
  // fixed order, so results match to the last bit wherever they are computed.
  static float getMWidth(float p);
  static float getMHeight(float p);
  static float getRWidth(float p);
  static float getRHeight(float p);

  // Every object active (true) or inactive, in array order.
  static void ButtonsOff(const std::vector<rf::Ref<rf::GameObject>>& objects, bool flag);
  // Every object's collider enabled or disabled, in array order.
  static void CollidersOff(const std::vector<rf::Ref<rf::GameObject>>& objects, bool flag);
};
