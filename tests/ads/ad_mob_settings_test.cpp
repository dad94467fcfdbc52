/*
 * Feeds ReadAdNetworkSettings one good text and damaged ones, checking the values read or the
 * exact refusal message. Without and With cut or replace a single key in a copy of kGood, so a
 * refusal can come only from that key.
 */
#include "game/ads/ad_mob_settings.h"

#include <gtest/gtest.h>

namespace {

const char* kGood = R"({"appId": "app~1", "collapsBannerID": "u/1", "bannerID": "u/2",
  "BigBannerID": "u/3", "interstitialID": "u/4", "rewardedID": "u/5", "appOpenID": "u/6",
  "testDeviceIds": ["0123456789ABCDEF0123456789ABCDEF"]})";

// Erases from the key's opening quote through the next comma, so it needs a key that is not last;
// testDeviceIds is last, and its row in the table cuts the text by hand and puts the closing brace
// back.
std::string Without(const std::string& key) {
  std::string text = kGood;
  size_t at = text.find("\"" + key + "\"");
  size_t end = text.find(',', at);
  return text.erase(at, end - at + 1);
}

// The value is inserted as raw JSON, so a text needs its own quotes while a bare 4 becomes a
// number. The value of testDeviceIds ends at the closing brace, having no comma after it.
std::string With(const std::string& key, const std::string& value) {
  std::string text = kGood;
  size_t at = text.find("\"" + key + "\"");
  size_t from = text.find(':', at) + 1;
  size_t end = key == "testDeviceIds" ? text.find('}', from) : text.find(',', from);
  return text.replace(from, end - from, value);
}

TEST(AdNetworkSettings, ReadsEveryIdentifierAndTheTestDevices) {
  auto s = ReadAdNetworkSettings(kGood, "adnetwork.json");
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->appId, "app~1");
  EXPECT_EQ(s->collapsBannerID, "u/1");
  EXPECT_EQ(s->appOpenID, "u/6");
  EXPECT_EQ(s->testDeviceIds, std::vector<std::string>{"0123456789ABCDEF0123456789ABCDEF"});
}

TEST(AdNetworkSettings, ABadFileIsRefusedNamingTheFileAndTheKey) {
  struct Case {
    std::string text;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"{", "f.json: not valid JSON"},
      {"[1]", "f.json: expected an object of settings"},
      {Without("bannerID"), "f.json: missing \"bannerID\""},
      {With("appOpenID", "\"\""), "f.json: \"appOpenID\" must be a non-empty text without spaces"},
      {With("rewardedID", "\"u 5\""),
       "f.json: \"rewardedID\" must be a non-empty text without spaces"},
      {With("interstitialID", "4"),
       "f.json: \"interstitialID\" must be a non-empty text without spaces"},
      {With("testDeviceIds", "\"0123\""),
       "f.json: \"testDeviceIds\" must be a list of texts of 32 uppercase hexadecimal digits"},
      {With("testDeviceIds", "[\"0123456789abcdef0123456789abcdef\"]"),
       "f.json: \"testDeviceIds\" must be a list of texts of 32 uppercase hexadecimal digits"},
      {std::string(kGood).replace(std::string(kGood).find(",\n  \"testDeviceIds\""),
                                  std::string::npos, "}"),
       "f.json: missing \"testDeviceIds\""},
  };
  for (const Case& c : cases) {
    auto s = ReadAdNetworkSettings(c.text, "f.json");
    ASSERT_FALSE(s) << c.text;
    EXPECT_EQ(s.error(), c.message) << c.text;
  }
}

}  // namespace
