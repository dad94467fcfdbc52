/*
 * Names a value's source and turns configuration text into a bool, a whole number or a finite
 * decimal. Both number converters go through one strict parser, and text that does not convert
 * yields nothing, leaving the fallback to the caller.
 */
#include "engine/sdk/config_value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace rf::sdk {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// std::from_chars stops at the first character it cannot use, so only reaching the end proves the
// whole text was a number: "30.5" as int64_t stops at the point and gives nothing.
template <class T>
std::optional<T> WholeText(const std::string& text) {
  T v{};
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') return std::nullopt;
  auto [end, ec] = std::from_chars(first, last, v);
  if (text.empty() || ec != std::errc() || end != last) return std::nullopt;
  return v;
}

}  // namespace

const char* ValueSourceName(ValueSource source) {
  switch (source) {
    case ValueSource::Static:
      return "static";
    case ValueSource::Default:
      return "default";
    case ValueSource::Remote:
      return "remote";
  }
  return "static";
}

std::optional<bool> ConvertBool(const std::string& text) {
  std::string t = Lower(text);
  for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
    if (t == yes) return true;
  for (const char* no : {"", "0", "false", "f", "no", "n", "off"})
    if (t == no) return false;
  return std::nullopt;
}

std::optional<int64_t> ConvertLong(const std::string& text) { return WholeText<int64_t>(text); }

std::optional<double> ConvertDouble(const std::string& text) {
  auto v = WholeText<double>(text);
  // from_chars also accepts "inf" and "nan" for a double.
  if (v && !std::isfinite(*v)) return std::nullopt;
  return v;
}

}  // namespace rf::sdk
