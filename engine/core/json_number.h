// A number as JSON text can hold it: non-finite values are spelled "inf",
// "-inf" and "nan" (plain JSON has no word for them), as in the trace.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace rf {

nlohmann::json JsonNumber(double v);

}  // namespace rf
