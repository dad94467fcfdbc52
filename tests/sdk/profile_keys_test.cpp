/*
 * Checks the rules for SDK profile settings and the clock that one of them can fix.
 * CheckProfileEntry judges one key and value, and CheckProfile judges a whole set and puts the
 * place it came from before the message. The messages are part of what is tested, since they tell
 * a person what to write instead. The last test covers reading and printing UTC times and the
 * clock that counts on from one.
 */
#include "engine/sdk/profile_keys.h"

#include <gtest/gtest.h>

#include "engine/sdk/device_clock.h"

using namespace rf::sdk;

namespace {

TEST(ProfileKeys, EachKnownKeyTakesItsValuesAndNothingElse) {
  struct Case {
    const char* key;
    const char* value;
    // Holds the start of the expected message, so a case can give as much of it as matters.
    const char* error;  // empty: accepted
  };
  // Values must match exactly: 'Success' is refused where 'success' is listed, and a list takes
  // neither a space after a comma nor a comma at its end. Numbers have limits too: latency takes 0
  // and 1.5 but not -0.1 or nan. An empty value depends on the key: device.availMem accepts it,
  // ping.ms does not.
  const Case cases[] = {
      {"backend.dependencies", "available", ""},
      {"backend.dependencies", "unavailable-updating", ""},
      {"backend.dependencies", "broken",
       "backend.dependencies: expected one of available, unavailable-disabled, "
       "unavailable-invalid, unavailable-missing, unavailable-permission, "
       "unavailable-update-required, unavailable-updating, unavailable-other, got 'broken'"},
      {"backend.fetch", "failed-invalid", ""},
      {"backend.fetch", "Success", "backend.fetch: expected one of success,"},
      {"backend.latency", "0", ""},
      {"backend.latency", "1.5", ""},
      {"backend.latency", "-0.1", "backend.latency: expected seconds (0 or more), got '-0.1'"},
      {"backend.latency", "nan", "backend.latency: expected seconds"},
      {"backend.latency", "", "backend.latency: expected seconds"},
      {"backend.clock", "real", ""},
      {"backend.clock", "2024-02-29T23:59:59Z", ""},
      {"backend.clock", "2023-02-29T00:00:00Z", "backend.clock: expected real or a UTC time"},
      {"remote.ram_value", "lots", ""},
      {"remote.", "1", "unknown SDK setting 'remote.' (docs/sdk.md lists them)"},
      {"network.reachable", "carrier", ""},
      {"network.reachable", "", "network.reachable: expected one of wifi, carrier, none, got ''"},
      {"device.availMem", "314572800", ""},
      {"device.availMem", "", ""},
      {"device.availMem", "-1", "device.availMem: expected a whole number (0 or more), got '-1'"},
      {"device.totalMemMB", "3GB", "device.totalMemMB: expected a whole number"},
      {"ping.ms", "120", ""},
      {"ping.ms", "", "ping.ms: expected a whole number"},
      {"ping.done", "never", ""},
      {"consent.update", "no network", ""},
      {"consent.status", "4", "consent.status: expected one of 0, 1, 2, 3, got '4'"},
      {"consent.choice", "close,close,accept", ""},
      {"consent.choice", "close,", "consent.choice: expected a comma-separated list of accept"},
      {"consent.choice", "later", "consent.choice: expected a comma-separated list of accept"},
      {"mediation.interstitial.load", "nofill,nofill,fill", ""},
      {"adnetwork.rewarded.load", "nofill", ""},
      {"mediation.banner.load", "fill,",
       "mediation.banner.load: expected a comma-separated list of fill, nofill"},
      {"mediation.banner.load", "fill, nofill",
       "mediation.banner.load: expected a comma-separated list of fill, nofill"},
      {"mediation.banner.load", "",
       "mediation.banner.load: expected a comma-separated list of fill, nofill"},
      {"mediation.revenue", "0.0125", ""},
      {"mediation.revenue", "-1", "mediation.revenue: expected a number (0 or more), got '-1'"},
      {"adnetwork.paid.micros", "0", ""},
      {"adnetwork.paid.micros", "1.5", "adnetwork.paid.micros: expected a whole number"},
      {"adnetwork.paid.micros", "-3", "adnetwork.paid.micros: expected a whole number"},
      {"ads.close", "0", ""},
      {"ads.fill", "none", "unknown SDK setting 'ads.fill' (docs/sdk.md lists them)"},
      {"backend", "x", "unknown SDK setting 'backend'"},
  };
  for (const Case& c : cases) {
    rf::Status s = CheckProfileEntry(c.key, c.value);
    if (*c.error == 0) {
      EXPECT_TRUE(s) << c.key << "=" << c.value << ": " << s.error();
    } else {
      ASSERT_FALSE(s) << c.key << "=" << c.value;
      // Searching backwards from position 0 can match only at the very start, so this is a
      // starts-with test. 'ping.ms: expected a whole number' passes whatever follows it.
      EXPECT_EQ(s.error().rfind(c.error, 0), 0u) << s.error();
    }
  }
}

TEST(ProfileKeys, EveryKeyHasAFallbackItAccepts) {
  for (const ProfileKey& k : KnownProfileKeys()) {
    // Entries marked as a family are skipped, so neither rule below is checked for them.
    if (k.family) continue;
    EXPECT_TRUE(CheckProfileEntry(k.name, k.fallback)) << k.name;
    if (!k.choices.empty()) {
      // The fallback has to stay first among the choices. Putting a new choice at the front breaks
      // this unless the fallback changes with it.
      EXPECT_EQ(k.choices.front(), k.fallback) << k.name;
    }
  }
}

TEST(ProfileKeys, AWholeProfileIsCheckedNamingWhere) {
  // One good key and one misspelt one: the message must name the misspelt key and start with the
  // given place.
  rf::Status s = CheckProfile({{"backend.fetch", "error"}, {"backend.fecth", "error"}}, "--sdk");
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), "--sdk: unknown SDK setting 'backend.fecth' (docs/sdk.md lists them)");
}

TEST(DeviceClock, UtcTimesReadAndPrint) {
  // Times are seconds since the start of 1970, so that moment is exactly 0.
  EXPECT_EQ(ParseUtcTime("1970-01-01T00:00:00Z"), 0.0);
  EXPECT_EQ(DateTimeText(*ParseUtcTime("2024-05-01T12:34:56Z")), "2024-05-01 12:34:56");
  // The added 3600.9 seconds are one hour and a fraction. The text cuts the fraction off and does
  // not round up, so it shows 13:34:56 and not 13:34:57.
  EXPECT_EQ(DateTimeText(*ParseUtcTime("2024-05-01T12:34:56Z") + 3600.9), "2024-05-01 13:34:56");
  // Refused are a missing T or Z, month 13, 31 April, hour 24, a time before 1970, text after the
  // Z, and a word that is no time.
  for (const char* bad : {"2024-05-01 12:34:56", "2024-05-01T12:34:56", "2024-13-01T00:00:00Z",
                          "2024-04-31T00:00:00Z", "2024-05-01T24:00:00Z", "1969-12-31T23:59:59Z",
                          "2024-05-01T12:34:56Zjunk", "real"})
    EXPECT_FALSE(ParseUtcTime(bad)) << bad;
  // The second argument is the engine time at which the clock shows its start. At 12.5 it has run
  // for 12.5 - 10.0 = 2.5 seconds.
  DeviceClock fixed("2024-05-01T00:00:00Z", 10.0);
  EXPECT_EQ(fixed.Now(12.5), *ParseUtcTime("2024-05-01T00:00:00Z") + 2.5);
}

}  // namespace
