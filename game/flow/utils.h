// Constants shared by the level cycle and the drag controller.
#pragma once

#include <string>

struct utils {
  static inline const std::string scenePrefix = "level";
  static constexpr float springForce = 30;  // N per metre of drag distance
};
