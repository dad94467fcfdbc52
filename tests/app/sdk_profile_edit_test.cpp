/*
 * Changes an SDK profile one key at a time and reads the result back as rows. The profile's map
 * holds just the keys that were set, so a default shows as a missing entry: ChangeProfileKey adds
 * or drops entries, and ProfileInForce fills the defaults in when it lists them.
 */
#include "app/sdk_profile_edit.h"

#include <gtest/gtest.h>

namespace {

using rf::app::ChangeProfileKey;
using rf::app::ProfileInForce;

TEST(SdkProfileEdit, AChangeIsCheckedAgainstTheKeyTable) {
  struct Case {
    const char* key;
    const char* value;
    const char* error;  // empty: taken
  };
  const std::vector<Case> cases = {
      {"adnetwork.interstitial.load", "nofill,fill", ""},
      {"ping.ms", "120", ""},
      {"remote.ram_value", "200", ""},
      {"ping.ms", "soon", "ping.ms: "},
      {"adnetwork.banner.load", "maybe", "adnetwork.banner.load: "},
      {"adnetwork.bogus", "fill", "unknown SDK setting 'adnetwork.bogus'"},
  };
  for (const Case& c : cases) {
    // A fresh profile for each case, so the emptiness check below sees this case's change alone.
    rf::sdk::SdkProfile profile;
    rf::Status st = ChangeProfileKey(profile, c.key, c.value);
    if (*c.error == 0) {
      EXPECT_TRUE(st) << c.key << ": " << st.error();
      EXPECT_EQ(profile.Get(c.key), c.value);
    } else {
      ASSERT_FALSE(st) << c.key;
      // rfind from position 0 can match only at the start, so this compares a prefix and leaves
      // the rest of the message free.
      EXPECT_EQ(st.error().rfind(c.error, 0), 0u) << st.error();
      EXPECT_TRUE(profile.values.empty()) << "a refused change changes nothing";
    }
  }
}

TEST(SdkProfileEdit, AnEmptyValueReturnsTheKeyToItsDefault) {
  rf::sdk::SdkProfile profile;
  profile.values["ads.close"] = "5";
  ASSERT_TRUE(ChangeProfileKey(profile, "ads.close", ""));
  EXPECT_FALSE(profile.Has("ads.close"));
}

TEST(SdkProfileEdit, TheProfileInForceListsEveryKeyWithItsValueOrDefault) {
  rf::sdk::SdkProfile profile;
  profile.values["ads.close"] = "5";
  profile.values["remote.isAppOpen"] = "false";
  auto rows = ProfileInForce(profile);
  auto find = [&](const std::string& key) {
    for (auto& r : rows)
      if (r.key == key) return r;
    return rf::app::ProfileRow{};
  };
  EXPECT_EQ(find("ads.close").value, "5");
  EXPECT_TRUE(find("ads.close").set);
  EXPECT_EQ(find("mediation.banner.refresh").value, "30");
  EXPECT_FALSE(find("mediation.banner.refresh").set);
  EXPECT_EQ(find("remote.isAppOpen").value, "false");
  // The lookup returns a blank row when no key matches, so an empty key means no such row.
  EXPECT_EQ(find("remote.").key, "") << "a family shows only the keys set";
}

}  // namespace
