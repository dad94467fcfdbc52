// A half-line in world space (metres); direction is unit length.
#pragma once

#include "engine/core/math.h"

namespace rf {

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace rf
