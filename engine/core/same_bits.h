// Bit-for-bit equality of values, for memos of per-step arithmetic: the same
// inputs, bit for bit, give the same result, so a step may reuse it. (Plain ==
// would take 0 for -0 and never match a NaN.)
#pragma once

#include <bit>
#include <cstdint>

#include "engine/core/math.h"

namespace rf {

inline bool SameBits(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
inline bool SameBits(Vector3 a, Vector3 b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
inline bool SameBits(Quaternion a, Quaternion b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

}  // namespace rf
