// Ease functions for tweens: progress 0..1 in, eased progress out (0 at 0, 1 at 1;
// the "back" eases overshoot in between).
#pragma once

#include "engine/reflect/enum_codec.h"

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
struct EnumNames<Ease> {
  static constexpr std::pair<Ease, const char*> values[] = {
      {Ease::Linear, "linear"},       {Ease::InSine, "inSine"},
      {Ease::OutSine, "outSine"},     {Ease::InOutSine, "inOutSine"},
      {Ease::InQuad, "inQuad"},       {Ease::OutQuad, "outQuad"},
      {Ease::InOutQuad, "inOutQuad"}, {Ease::InCubic, "inCubic"},
      {Ease::OutCubic, "outCubic"},   {Ease::InOutCubic, "inOutCubic"},
      {Ease::InBack, "inBack"},       {Ease::OutBack, "outBack"},
      {Ease::InOutBack, "inOutBack"}, {Ease::OutBounce, "outBounce"},
      {Ease::Curve, "curve"}};
};
template <>
struct Codec<Ease> : NamedEnumCodec<Ease> {};

}  // namespace rf
