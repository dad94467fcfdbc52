/*
 * Turns the preference file's JSON text into typed values and back. Parsing first checks the
 * document as a whole, then hands its entries one by one to the readers for int, float and text,
 * so a bad entry costs only itself. Writing wraps a value in a one-member object that names its
 * kind, which the readers use to restore the same type.
 */
#include "engine/core/prefs_format.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/json_number.h"

namespace rf {

using Json = nlohmann::json;

namespace {

Result<PrefValue> ReadInt(const Json& v) {
  // Unsigned numbers are tested apart: 18446744073709551615 taken as int64_t would become -1 and
  // pass the range check below.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > uint64_t{INT32_MAX}) return Error{"out of the 32-bit range"};
    return PrefValue{static_cast<int32_t>(v.get<uint64_t>())};
  }
  if (!v.is_number_integer()) return Error{"\"int\" is not a whole number"};
  int64_t i = v.get<int64_t>();
  if (i < INT32_MIN || i > INT32_MAX) return Error{"out of the 32-bit range"};
  return PrefValue{static_cast<int32_t>(i)};
}

Result<PrefValue> ReadFloat(const Json& v) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "inf") return PrefValue{kInf};
    if (s == "-inf") return PrefValue{-kInf};
    if (s == "nan") return PrefValue{std::numeric_limits<float>::quiet_NaN()};
    return Error{"\"float\" is neither a number nor \"inf\", \"-inf\" or \"nan\""};
  }
  if (!v.is_number()) return Error{"\"float\" is not a number"};
  double d = v.get<double>();
  // Checked while still a double: 1e39 is finite here but has no float value, and converting it
  // would be undefined.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    return Error{"out of the float range"};
  return PrefValue{static_cast<float>(d)};
}

Result<PrefValue> ReadEntry(const Json& entry) {
  // Exactly one member, so {"int": 3, "float": 0.5} is refused rather than one kind being picked.
  if (!entry.is_object() || entry.size() != 1) return Error{"not one {\"kind\": value} pair"};
  auto it = entry.begin();
  if (it.key() == "int") return ReadInt(*it);
  if (it.key() == "float") return ReadFloat(*it);
  if (it.key() == "text") {
    if (!it->is_string()) return Error{"\"text\" is not a text"};
    return PrefValue{it->get<std::string>()};
  }
  return Error{"has no int, float or text value"};
}

Json EntryJson(const PrefValue& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return {{"int", *i}};
  if (auto* f = std::get_if<float>(&v)) return {{"float", JsonNumber(*f)}};
  return {{"text", std::get<std::string>(v)}};
}

}  // namespace

Result<ParsedPrefs> ParsePrefs(std::string_view bytes) {
  if (bytes.size() > kPrefsFileLimit)
    return Error{std::to_string(bytes.size()) + " bytes, over the " + kPrefsFileLimitText +
                 " limit"};
  // The last argument turns exceptions off; a syntax error comes back as a discarded value
  // instead.
  Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded()) return Error{"not valid JSON"};
  if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object())
    return Error{"no \"values\" object"};
  ParsedPrefs out;
  for (auto& [key, entry] : doc["values"].items()) {
    Result<PrefValue> v = ReadEntry(entry);
    if (v)
      out.values[key] = std::move(*v);
    else
      out.dropped.push_back(Json(key).dump() + " (" + v.error() + ")");
  }
  return out;
}

std::string SerialisePrefs(const PrefValues& values) {
  Json vals = Json::object();
  for (auto& [key, v] : values) vals[key] = EntryJson(v);
  Json doc{{"format", 1}, {"values", vals}};
  // The replace handler matters: by default dump throws on bytes that are not UTF-8, and one bad
  // text would stop the whole save.
  return doc.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace rf
