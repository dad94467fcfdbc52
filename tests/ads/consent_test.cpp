/*
 * Follows the consent prompt from the information request, through loading the form, to showing it
 * and handling its dismissal. The manager sends its request in its first frame; a successful
 * update with a form available leads to a load, and the loaded form is shown only while consent is
 * required. Each dismissal loads the form again, which either shows it once more or just keeps it
 * ready. Tests script the SDK's answers in a profile before that first frame and then count
 * requests, loads, shows and warnings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/game_api.h"
#include "game/ads/ump_manager.h"
#include "tests/ads/gates_fixture.h"

using namespace rf;

namespace {

// What remains of one run. Everything is held by value, because the world that produced it is gone
// once RunWith returns.
struct ConsentRun {
  size_t loads, shows;
  std::vector<std::string> errors;
  bool formKept;
};

ConsentRun RunWith(const std::map<std::string, std::string>& profile, double seconds) {
  rf::testing::GatesWorld w;
  w.SetProfile(profile);
  auto& ump = w.e.CreateObject("UmpManager").AddComponent<UmpManager>();
  w.Seconds(seconds);
  return {w.SdkCalls("consent", "LoadConsentForm").size(),
          w.SdkCalls("consent", "ShowConsentForm").size(), w.warnings,
          ump._consentForm.has_value()};
}

TEST(ConsentPrompt, WhatTheSdkAnswersDecidesWhetherTheFormShows) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> profile;
    size_t loads, shows;
    std::vector<std::string> errors;
    bool formKept;
  };
  // Where a form can be loaded, loads are one more than shows: the first load plus one after each
  // dismissal. With \"close,close,accept\" the form is shown 3 times and loaded 1 + 3 = 4 times.
  // Declining ends the prompt just as accepting does. A user without a form is no error, so that
  // row expects no warning, while a failed update or load gives exactly one.
  const std::vector<Case> cases = {
      {"not required: loaded and kept, not shown", {{"consent.status", "1"}}, 1, 0, {}, true},
      {"not yet determined: not shown either", {{"consent.status", "0"}}, 1, 0, {}, true},
      {"already obtained", {{"consent.status", "3"}}, 1, 0, {}, true},
      {"required and accepted: shown once, loaded again",
       {{"consent.status", "2"}},
       2,
       1,
       {},
       true},
      {"required and declined",
       {{"consent.status", "2"}, {"consent.choice", "decline"}},
       2,
       1,
       {},
       true},
      {"dismissed while still required: shown again",
       {{"consent.status", "2"}, {"consent.choice", "close,close,accept"}},
       4,
       3,
       {},
       true},
      {"update failing: one error, no form, no retry",
       {{"consent.status", "2"}, {"consent.update", "no network"}},
       0,
       0,
       {"no network"},
       false},
      {"no form for this user",
       {{"consent.status", "2"}, {"consent.form", "none"}},
       0,
       0,
       {},
       false},
      {"the form fails to load",
       {{"consent.status", "2"}, {"consent.load", "form unavailable"}},
       1,
       0,
       {"form unavailable"},
       false},
      {"the update never completes", {{"consent.update", "never"}}, 0, 0, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 12 s leave time for the longest row, three shows that each close by themselves, and would
    // reveal a retry in the failing rows.
    ConsentRun r = RunWith(c.profile, 12);
    EXPECT_EQ(r.loads, c.loads);
    EXPECT_EQ(r.shows, c.shows);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(r.formKept, c.formKept);
  }
}

using ConsentFlow = rf::testing::GatesFixture;

TEST_F(ConsentFlow, AsksOnceWithTheDebugAreaAndTheTestDevice) {
  e.CreateObject("UmpManager").AddComponent<UmpManager>();
  EXPECT_EQ(Count("consent", "RequestConsentInfoUpdate"), 0u);  // before the first frame
  Frames(1);
  auto asked = SdkCalls("consent", "RequestConsentInfoUpdate");
  ASSERT_EQ(asked.size(), 1u);
  // The two test devices are the empty identifier and the one from the settings file; when the
  // setting is bad, only the first is left.
  EXPECT_EQ(asked[0]["args"],
            (nlohmann::json{
                {"tagForUnderAgeOfConsent", false}, {"debugGeography", 1}, {"testDevices", 2}}));
  Seconds(10);
  EXPECT_EQ(Count("consent", "RequestConsentInfoUpdate"), 1u);
}

TEST_F(ConsentFlow, AFormStillShowingWhenTheManagerGoesIsHarmless) {
  SetProfile({{"consent.status", "2"}});
  auto& go = e.CreateObject("UmpManager");
  go.AddComponent<UmpManager>();
  Seconds(1);
  ASSERT_TRUE(sdk::ConsentSdk().formShowing());
  // The manager goes while its form is open. The form still closes and its dismissal is still
  // recorded, but the load that normally follows must not happen, so the count of loads stays at 1
  // instead of reaching 2.
  Destroy(&go);
  Seconds(3);
  EXPECT_FALSE(sdk::ConsentSdk().formShowing());
  EXPECT_EQ(Count("consent", "OnConsentFormDismissed"), 1u);
  EXPECT_EQ(Count("consent", "LoadConsentForm"), 1u);
}

TEST_F(ConsentFlow, TheAnswerSettlesTheStatus) {
  // A closing time of 100 s keeps the form from answering itself, so the status can only be
  // settled by the Answer call below.
  SetProfile({{"consent.status", "2"}, {"consent.close", "100"}});
  e.CreateObject("UmpManager").AddComponent<UmpManager>();
  Seconds(1);
  ASSERT_TRUE(sdk::ConsentSdk().formShowing());
  sdk::ConsentSdk().Answer("decline");
  Seconds(1);
  EXPECT_EQ(sdk::ConsentSdk().GetConsentStatus(), sdk::ConsentStatus::Obtained);
  EXPECT_EQ(Count("consent", "ShowConsentForm"), 1u);
}

}  // namespace

namespace {

TEST_F(ConsentFlow, WithAPlayerToAnswerTheFormWaitsForThem) {
  SetProfile({{"consent.status", "2"}, {"consent.choice", "accept"}});
  // With a player answering, the profile's \"accept\" is not applied by itself, which is why the
  // form is still open after 30 s.
  sdk::ConsentSdk().SetPlayerAnswers(true);
  e.CreateObject("UmpManager").AddComponent<UmpManager>();
  Seconds(30);
  ASSERT_TRUE(sdk::ConsentSdk().formShowing());
  sdk::ConsentSdk().Answer("close");  // closed unanswered: shown again
  Seconds(1);
  ASSERT_TRUE(sdk::ConsentSdk().formShowing());
  sdk::ConsentSdk().Answer("accept");
  Seconds(1);
  EXPECT_FALSE(sdk::ConsentSdk().formShowing());
  EXPECT_EQ(Count("consent", "ShowConsentForm"), 2u);
}

}  // namespace

namespace {

TEST(ConsentTestDevice, ABadOrMissingSettingIsReportedAndLeftOut) {
  struct Case {
    const char* name;
    const char* file;  // the settings file's text; null: no file
    const char* warning;
  };
  // Each row breaks one thing. The lowercase row has the full 32 digits, so it is the case of the
  // letters alone that gets it rejected.
  const Case cases[] = {
      {"no file", nullptr, "consent.json: cannot be read"},
      {"not JSON", "{", "consent.json: not valid JSON"},
      {"no key", "{}", "consent.json: missing \"testDeviceId\""},
      {"lowercase digits", R"({"testDeviceId": "0123456789abcdef0123456789abcdef"})",
       "\"testDeviceId\" must be 32 uppercase hexadecimal digits"},
      {"too short", R"({"testDeviceId": "ABCDEF"})", "must be 32 uppercase hexadecimal digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rf::testing::GatesWorld w;
    w.e.contentDir = w.dir / "content";
    std::filesystem::create_directories(w.dir / "content/settings");
    if (c.file) std::ofstream(w.dir / "content/settings/consent.json") << c.file;
    w.e.CreateObject("UmpManager").AddComponent<UmpManager>();
    // One frame is enough, since the setting is read and the request sent within it.
    w.Frames(1);
    ASSERT_EQ(w.warnings.size(), 1u);
    EXPECT_NE(w.warnings[0].find(c.warning), std::string::npos) << w.warnings[0];
    auto asked = w.SdkCalls("consent", "RequestConsentInfoUpdate");
    ASSERT_EQ(asked.size(), 1u);  // asked all the same, with the empty identifier only
    EXPECT_EQ(asked[0]["args"]["testDevices"], 1);
  }
}

}  // namespace
