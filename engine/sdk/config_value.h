// A remote-configuration value as the backend SDK keeps it: text, converted
// on reading. A text that does not convert reads as the type's default.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rf::sdk {

enum class ValueSource { Static, Default, Remote };
const char* ValueSourceName(ValueSource source);  // "static", "default", "remote"

struct ConfigValue {
  std::string text;
  ValueSource source = ValueSource::Static;  // static: neither a default nor the server's
};

// true for 1, true, t, yes, y, on; false for 0, false, f, no, n, off and the
// empty text; any case. Nothing for other texts.
std::optional<bool> ConvertBool(const std::string& text);
// A whole number within 64 bits, optionally signed: "300", "-7"; not "3e2" or "30.5".
std::optional<int64_t> ConvertLong(const std::string& text);
// A finite decimal number: "0.25", "-3", "1e3".
std::optional<double> ConvertDouble(const std::string& text);

}  // namespace rf::sdk
