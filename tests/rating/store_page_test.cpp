/*
 * Checks how the address of the game's store listing is put together and guarded. Two tables pin
 * down which application ids and host names are accepted, because both values become part of the
 * address. The remaining tests load the settings from a content folder, once from the game's own
 * and then from temporary folders with one fault each.
 */
#include "engine/platform/store_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/core/temp_dir.h"

using namespace rf;
using namespace rf::platform;

namespace {

// An id needs at least two parts joined by dots, each starting with a letter and going on with
// letters, digits or underscores. Characters such as & and # must be refused because they have a
// meaning of their own in an address.
TEST(StorePage, ApplicationIds) {
  struct Case {
    const char* id;
    bool valid;
  };
  const Case cases[] = {
      {"com.example.ragfling", true},
      {"a.b", true},
      {"org.game_2.Ragfling9", true},
      {"ragfling", false},       // one part
      {"com..ragfling", false},  // an empty part
      {".com.ragfling", false},
      {"com.ragfling.", false},
      {"com.2fast.game", false},  // a part starting with a digit
      {"com._game.x", false},     // or with '_'
      {"com.example.rag-fling", false},
      {"com.example.ragfling&x=1", false},  // would change the address
      {"com.example.ragfling#top", false},
      {"com.example.rag fling", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsApplicationId(c.id), c.valid) << "'" << c.id << "'";
}

// A bare host with an optional port: no scheme, path or query, no empty label and no leading
// hyphen. A colon needs digits after it, and six of them are too many, as ports end at 65535.
TEST(StorePage, HostNames) {
  struct Case {
    const char* host;
    bool valid;
  };
  const Case cases[] = {
      {"store.example.com", true},         {"localhost:8080", true},
      {"store.example.com/", false},       {"https://store.example.com", false},
      {"store.example.com/x?y", false},    {"-store.example.com", false},
      {"store..example.com", false},       {"store.example.com:", false},
      {"store.example.com:123456", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsHostName(c.host), c.valid) << "'" << c.host << "'";
}

// The relative path makes this test depend on being run from the folder that holds content.
TEST(StorePage, TheListingAddressOfTheGamesSettings) {
  auto settings = LoadStoreSettings("content");
  ASSERT_TRUE(settings) << settings.error();
  EXPECT_EQ(StoreListingAddress(*settings),
            "https://store.example.com/store/apps/details?id=com.example.ragfling");
}

TEST(StorePage, ABrokenSettingsFileNamesTheFileAndTheSetting) {
  struct Case {
    const char* text;  // null: no file
    const char* says;
  };
  const Case cases[] = {
      {nullptr, "cannot be read"},
      {"{", "not a JSON object"},
      {R"({"packageId": "com.example.ragfling"})", "missing \"storeHost\""},
      {R"({"storeHost": "store.example.com"})", "missing \"packageId\""},
      {R"({"storeHost": 7, "packageId": "com.example.ragfling"})", "\"storeHost\" must be a text"},
      {R"({"storeHost": "https://store.example.com", "packageId": "com.example.ragfling"})",
       "\"storeHost\" must be a host name"},
      {R"({"storeHost": "store.example.com", "packageId": "ragfling&evil=1"})",
       "\"packageId\" must be an application id"},
  };
  for (const Case& c : cases) {
    rf::testing::TempDir dir;
    std::filesystem::create_directories(dir.path / "settings");
    // Each case has a fresh folder, so a null text really leaves the settings file absent.
    if (c.text) rf::testing::WriteFile(dir.path / "settings/store.json", c.text);
    auto settings = LoadStoreSettings(dir.path.string());
    ASSERT_FALSE(settings) << c.says;
    EXPECT_NE(settings.error().find("settings/store.json"), std::string::npos) << settings.error();
    EXPECT_NE(settings.error().find(c.says), std::string::npos) << settings.error();
  }
}

}  // namespace
