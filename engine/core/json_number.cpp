/*
 * Tests NaN first, then the sign of an infinity; finite values stay numbers.
 */
#include "engine/core/json_number.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace rf {

nlohmann::json JsonNumber(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return v;
}

}  // namespace rf
