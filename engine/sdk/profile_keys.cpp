/*
 * Holds the table of accepted SDK settings and judges keys and values against it. A check runs
 * from the whole map to one entry, finds that key's row, then tests the text by the row's kind. An
 * empty reason means the value passes; otherwise the reason gains the key and then the caller's
 * prefix on its way out. The table is built once and is const afterwards, so pointers to its rows
 * stay valid while the program runs.
 */
#include "engine/sdk/profile_keys.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/sdk/device_clock.h"

namespace rf::sdk {

namespace {

// The comma goes in only once the output holds something, so {"yes", "never"} gives "yes, never"
// and an empty list gives an empty text.
std::string Join(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

// from_chars skips no spaces and stops at the first character it can't use, so comparing the end
// refuses "12ms" and " 12". A number too large for long long comes back as an error and is refused
// too.
bool IsWhole(const std::string& v) {
  long long n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  return !v.empty() && ec == std::errc() && end == v.data() + v.size() && n >= 0;
}

// Also used for Amount. from_chars reads "inf" and "nan" as numbers, which is why isfinite is
// needed; "0.2" and "1e3" both pass.
bool IsSeconds(const std::string& v) {
  double d = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  return !v.empty() && ec == std::errc() && end == v.data() + v.size() && std::isfinite(d) &&
         d >= 0;
}

// Returns the reason the value is refused, or an empty text when it fits the key's kind.
std::string Expected(const ProfileKey& k, const std::string& value) {
  switch (k.kind) {
    case ProfileValue::Choice:
      if (std::find(k.choices.begin(), k.choices.end(), value) != k.choices.end()) return "";
      return "expected one of " + Join(k.choices) + ", got '" + value + "'";
    case ProfileValue::Seconds:
      return IsSeconds(value) ? "" : "expected seconds (0 or more), got '" + value + "'";
    case ProfileValue::DateTime:
      // The word is tested first because it is not a time and the parser is only for the other
      // form.
      if (value == "real" || ParseUtcTime(value)) return "";
      return "expected real or a UTC time such as 2024-05-01T12:00:00Z, got '" + value + "'";
    case ProfileValue::Whole:
      // A key without a default (the machine's own value) also takes an empty text.
      if (value.empty() && k.fallback.empty()) return "";
      return IsWhole(value) ? "" : "expected a whole number (0 or more), got '" + value + "'";
    case ProfileValue::ChoiceList:
      // Items are compared exactly, with no trimming: "fill,nofill" passes, but "fill, nofill"
      // fails on " nofill". An empty value splits into one empty item and is refused, since no
      // list in the table offers an empty choice.
      for (const std::string& item : ProfileList(value))
        if (std::find(k.choices.begin(), k.choices.end(), item) == k.choices.end())
          return "expected a comma-separated list of " + Join(k.choices) + ", got '" + value + "'";
      return "";
    case ProfileValue::Amount:
      return IsSeconds(value) ? "" : "expected a number (0 or more), got '" + value + "'";
    case ProfileValue::Text:
      return "";
  }
  // Reached only for a kind outside the enum. The switch has no default, so a compiler can warn
  // when a new kind is not handled.
  return "";
}

// The review flow's outcomes: ok or one of its error codes.
const std::vector<std::string> kReviewOutcomes = {
    "ok",           "StoreNotFound", "InvalidRequest", "ErrorRequestingFlow", "ErrorLaunchingFlow",
    "InternalError"};

}  // namespace

// Stand-ins add their keys here; docs/sdk.md describes each one.
const std::vector<ProfileKey>& KnownProfileKeys() {
  // Built on the first call. Each row gives name, family, kind, choices and fallback in the order
  // of the struct's fields. Lookup takes the first row that matches, so a new family prefix placed
  // above an exact key it covers would hide that key.
  static const std::vector<ProfileKey> keys = {
      {"backend.dependencies",
       false,
       ProfileValue::Choice,
       {"available", "unavailable-disabled", "unavailable-invalid", "unavailable-missing",
        "unavailable-permission", "unavailable-update-required", "unavailable-updating",
        "unavailable-other"},
       "available"},
      {"backend.fetch",
       false,
       ProfileValue::Choice,
       {"success", "throttled", "error", "pending", "cancelled", "faulted", "failed-invalid"},
       "success"},
      {"backend.latency", false, ProfileValue::Seconds, {}, "0.2"},
      {"backend.clock", false, ProfileValue::DateTime, {}, "real"},
      {"remote.", true, ProfileValue::Text, {}, ""},
      {"network.reachable", false, ProfileValue::Choice, {"wifi", "carrier", "none"}, "wifi"},
      {"review.request", false, ProfileValue::Choice, kReviewOutcomes, "ok"},
      {"review.launch", false, ProfileValue::Choice, kReviewOutcomes, "ok"},
      {"device.availMem", false, ProfileValue::Whole, {}, ""},
      {"device.totalMemMB", false, ProfileValue::Whole, {}, ""},
      {"ping.ms", false, ProfileValue::Whole, {}, "30"},
      {"ping.done", false, ProfileValue::Choice, {"yes", "never"}, "yes"},
      {"consent.update", false, ProfileValue::Text, {}, "ok"},
      {"consent.load", false, ProfileValue::Text, {}, "ok"},
      {"consent.status", false, ProfileValue::Choice, {"0", "1", "2", "3"}, "0"},
      {"consent.form", false, ProfileValue::Choice, {"available", "none"}, "available"},
      {"consent.choice", false, ProfileValue::ChoiceList, {"accept", "decline", "close"}, "accept"},
      {"consent.close", false, ProfileValue::Seconds, {}, "2"},
      {"mediation.init", false, ProfileValue::Choice, {"ok", "never"}, "ok"},
      {"mediation.banner.load", false, ProfileValue::ChoiceList, {"fill", "nofill"}, "fill"},
      {"mediation.interstitial.load", false, ProfileValue::ChoiceList, {"fill", "nofill"}, "fill"},
      {"mediation.appopen.load", false, ProfileValue::ChoiceList, {"fill", "nofill"}, "fill"},
      {"mediation.interstitial.display", false, ProfileValue::Choice, {"ok", "fail"}, "ok"},
      {"mediation.banner.refresh", false, ProfileValue::Seconds, {}, "30"},
      {"mediation.revenue", false, ProfileValue::Amount, {}, "0.0005"},
      {"mediation.network", false, ProfileValue::Text, {}, "Test Network"},
      {"adnetwork.init", false, ProfileValue::Choice, {"ok", "never"}, "ok"},
      {"adnetwork.collapsible.load", false, ProfileValue::ChoiceList, {"fill", "nofill"}, "fill"},
      {"adnetwork.banner.load", false, ProfileValue::ChoiceList, {"fill", "nofill"}, "fill"},
      {"adnetwork.bigbanner.load", false, ProfileValue::ChoiceList, {"fill", "nofill"}, "fill"},
      {"adnetwork.appopen.load", false, ProfileValue::ChoiceList, {"fill", "nofill"}, "fill"},
      {"adnetwork.interstitial.load", false, ProfileValue::ChoiceList, {"fill", "nofill"}, "fill"},
      {"adnetwork.rewarded.load", false, ProfileValue::ChoiceList, {"fill", "nofill"}, "fill"},
      {"adnetwork.collapsible.impression", false, ProfileValue::Choice, {"yes", "no"}, "yes"},
      {"adnetwork.paid.micros", false, ProfileValue::Whole, {}, "50000"},
      {"adnetwork.paid.currency", false, ProfileValue::Text, {}, "USD"},
      {"ads.close", false, ProfileValue::Seconds, {}, "2"},
  };
  return keys;
}

// Splits at each comma and keeps empty items, so "fill,,nofill" gives three items with an empty
// one in the middle.
std::vector<std::string> ProfileList(const std::string& value) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t comma; (comma = value.find(',', start)) != std::string::npos; start = comma + 1)
    out.push_back(value.substr(start, comma - start));
  // The rest after the last comma is added without a test, so the result has at least one item,
  // even for an empty value.
  out.push_back(value.substr(start));
  return out;
}

// Returns a pointer into the static table, or null when no row matches; the caller must not free
// it.
const ProfileKey* FindProfileKey(const std::string& key) {
  for (const ProfileKey& k : KnownProfileKeys()) {
    if (!k.family && k.name == key) return &k;
    // A family key needs something after its prefix: "remote.speed" matches "remote.", but
    // "remote." alone does not.
    if (k.family && key.size() > k.name.size() && key.compare(0, k.name.size(), k.name) == 0)
      return &k;
  }
  return nullptr;
}

// The row must be found before the value is tested, because Expected needs its kind and choices.
Status CheckProfileEntry(const std::string& key, const std::string& value) {
  const ProfileKey* k = FindProfileKey(key);
  if (!k) return Error{"unknown SDK setting '" + key + "' (docs/sdk.md lists them)"};
  if (std::string why = Expected(*k, value); !why.empty()) return Error{key + ": " + why};
  return {};
}

// Stops at the first bad entry. The map is sorted, so with several bad entries the one with the
// smallest key is reported; an empty map passes.
Status CheckProfile(const std::map<std::string, std::string>& values, const std::string& where) {
  for (auto& [key, value] : values)
    if (Status s = CheckProfileEntry(key, value); !s) return Error{where + ": " + s.error()};
  return {};
}

}  // namespace rf::sdk
