// Ease functions for tweens: progress 0..1 in, eased progress out (0 at 0, 1 at 1;
// the "back" eases overshoot in between).
#pragma once

#include "engine/anim/enum_by_name.h"

namespace rf {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
  Curve,  // the tween's own curve over 0..1
};

// Curve reads as Linear here; the tween evaluates its curve itself.
float ApplyEase(Ease e, float t);

template <>
const std::vector<std::pair<Ease, const char*>>& EnumByNameCodec<Ease>::Names();
template <>
struct Codec<Ease> : EnumByNameCodec<Ease> {};

}  // namespace rf
