// The preference file's text, apart from any file or store, so that tools and
// fuzzers can read bytes without an Engine:
// {"format": 1, "values": {"key": {"int": 3} | {"float": 0.5} | {"text": "..."}}}
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/result.h"

namespace rf {

using PrefValue = std::variant<int32_t, float, std::string>;
using PrefValues = std::map<std::string, PrefValue>;

// Far above any real use (a few hundred bytes); a bigger file is damage.
inline constexpr size_t kPrefsFileLimit = size_t{1} << 20;
inline constexpr const char* kPrefsFileLimitText = "1 MB";

struct ParsedPrefs {
  PrefValues values;
  std::vector<std::string> dropped;  // one per bad entry: "key" (why)
};

// Whole-file trouble (not JSON, no "values" object, over the limit) is an
// error; a bad entry is dropped alone and listed, the good ones are kept.
Result<ParsedPrefs> ParsePrefs(std::string_view bytes);
// Non-finite floats are spelled "inf", "-inf" and "nan", as the trace spells
// them; bytes of a text that are not UTF-8 become U+FFFD.
std::string SerialisePrefs(const PrefValues& values);

}  // namespace rf
