// "Did you mean" hints for unknown names in content files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rf::io {

// The known names closest to `name` (at most three, only near misses), as
// " (did you mean 'a' or 'b'?)"; empty when nothing is close.
std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& known);

// "a, b and c"
std::string ListNames(const std::vector<std::string_view>& names);

}  // namespace rf::io
