/*
 * Tests the in-app review flow, which has two steps: a request that yields review information,
 * then a launch that spends it. Both return an operation object that completes only as the engine
 * runs frames, so each test starts a step, runs frames and then looks at the result. The profile
 * keys review.request and review.launch choose the outcome. The trace shows the same steps as call
 * and callback lines, in the order they happened.
 */
#include "engine/sdk/review.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/sdk/profile.h"
#include "tests/core/temp_dir.h"

using namespace rf;
using namespace rf::sdk;

namespace {

struct ReviewWorld : ::testing::Test {
  rf::testing::TempDir dir;
  std::vector<std::string> errors;  // outlives the engine, which may log as it goes
  Engine e;
  void SetUp() override {
    ASSERT_TRUE(e.trace().Open((dir / "trace.jsonl").string()));
    e.logListeners.push_back([this](LogLevel l, const std::string& m) {
      // Only errors are kept, so warnings do not count towards a test's expected number.
      if (l == LogLevel::Error) errors.push_back(m);
    });
  }
  // The profile is added on the first use, so a test that never calls this runs without an
  // SdkProfile in its engine.
  void Set(const std::string& key, const std::string& value) {
    auto* p = e.GetSystem<SdkProfile>();
    if (!p) p = &e.AddSystem<SdkProfile>();
    p->values[key] = value;
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest whole frame, so a product that falls just under a whole
    // number does not lose one: 0.5 seconds gives 30 frames, 1.5 gives 90.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) e.RunFrame(1.0 / 60);
  }
  // The review stand-in's trace lines, as "call NAME" or "cb NAME ERROR".
  std::vector<std::string> Lines() {
    // The trace is closed first so that all its lines are in the file before it is read. Nothing
    // is traced after that, so a test calls this last.
    e.trace().Close();
    std::vector<std::string> out;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j["k"] != "sdk" || j["sdk"] != "review") continue;
      if (j.contains("call")) out.push_back("call " + j["call"].get<std::string>());
      if (j.contains("cb")) {
        // A null error means success. It needs its own branch because reading null as a string
        // throws.
        const auto& err = j["args"]["error"];
        out.push_back("cb " + j["cb"].get<std::string>() + " " +
                      (err.is_null() ? "null" : err.get<std::string>()));
      }
    }
    return out;
  }
};

TEST(ReviewFlow, RequestAndLaunchFinishLaterWithTheProfilesOutcome) {  // an engine per case
  struct Case {
    const char* request;
    const char* launch;
    std::vector<std::string> lines;
  };
  // A failed request expects no launch lines: without review information there is nothing to
  // launch.
  const std::vector<Case> cases = {
      {"ok",
       "ok",
       {"call RequestReviewFlow", "cb RequestReviewFlow null", "call LaunchReviewFlow",
        "cb LaunchReviewFlow null"}},
      {"ok",
       "ErrorLaunchingFlow",
       {"call RequestReviewFlow", "cb RequestReviewFlow null", "call LaunchReviewFlow",
        "cb LaunchReviewFlow ErrorLaunchingFlow"}},
      {"StoreNotFound", "ok", {"call RequestReviewFlow", "cb RequestReviewFlow StoreNotFound"}},
      {"ErrorRequestingFlow",
       "ok",
       {"call RequestReviewFlow", "cb RequestReviewFlow ErrorRequestingFlow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.request) + " / " + c.launch);
    rf::testing::TempDir caseDir;
    Engine engine;
    ASSERT_TRUE(engine.trace().Open((caseDir / "trace.jsonl").string()));
    engine.AddSystem<SdkProfile>().values = {{"review.request", c.request},
                                             {"review.launch", c.launch}};
    ReviewManager manager;
    auto request = manager.RequestReviewFlow();
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(request->isDone) << "the store answers some frames later";
    // One frame was too few for an answer; these thirty, half a second, must be enough.
    for (int i = 0; i < 30; ++i) engine.RunFrame(1.0 / 60);
    ASSERT_TRUE(request->isDone);
    EXPECT_EQ(request->info.has_value(), std::string(c.request) == "ok");
    if (request->info) {
      auto launch = manager.LaunchReviewFlow(*request->info);
      // The launch is given longer than the request: 90 frames, a second and a half.
      for (int i = 0; i < 90; ++i) engine.RunFrame(1.0 / 60);
      ASSERT_TRUE(launch->isDone);
      // The profile spells success as ok while the code's name is NoError, so that one value is
      // translated before comparing. Error codes are spelled the same in both.
      EXPECT_EQ(ReviewErrorName(launch->error),
                std::string(c.launch) == "ok" ? std::string("NoError") : c.launch);
    }
    engine.trace().Close();
    std::vector<std::string> got;
    std::ifstream in(caseDir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j.contains("call")) got.push_back("call " + j["call"].get<std::string>());
      if (j.contains("cb"))
        got.push_back(
            "cb " + j["cb"].get<std::string>() + " " +
            (j["args"]["error"].is_null() ? "null" : j["args"]["error"].get<std::string>()));
    }
    EXPECT_EQ(got, c.lines);
  }
}

TEST_F(ReviewWorld, ReviewInformationIsSpentByOneLaunch) {
  ReviewManager manager;
  auto request = manager.RequestReviewFlow();
  Seconds(0.5);
  ASSERT_TRUE(request->info);
  auto first = manager.LaunchReviewFlow(*request->info);
  // The information is spent when the launch is called, not when it finishes: no frame runs
  // between these two calls, and the second is still refused.
  auto again = manager.LaunchReviewFlow(*request->info);
  // A number that did not come from a request is refused with the same code as one already used.
  auto made_up = manager.LaunchReviewFlow(ReviewInfo{12345});
  Seconds(1.5);
  EXPECT_EQ(first->error, ReviewErrorCode::NoError);
  EXPECT_EQ(again->error, ReviewErrorCode::InvalidRequest);
  EXPECT_EQ(made_up->error, ReviewErrorCode::InvalidRequest);
}

TEST_F(ReviewWorld, InAWindowTheLaunchedFlowWaitsForThePerson) {
  Review().interactive = true;
  ReviewManager manager;
  auto request = manager.RequestReviewFlow();
  Seconds(0.5);
  EXPECT_FALSE(Review().dialogOpen()) << "a request shows nothing";
  auto launch = manager.LaunchReviewFlow(*request->info);
  // Far longer than the 1.5 seconds within which a launch ends elsewhere, so the flow is truly
  // waiting for an answer.
  Seconds(10);
  EXPECT_TRUE(Review().dialogOpen());
  EXPECT_FALSE(launch->isDone);
  // The answer completes the launch within this call, with no frame needed.
  Review().AnswerDialog(false);
  EXPECT_TRUE(launch->isDone);
  EXPECT_EQ(launch->error, ReviewErrorCode::NoError) << "cancelling is no error, as in the store";
  EXPECT_FALSE(Review().dialogOpen());
}

TEST_F(ReviewWorld, AFailingLaunchShowsNoDialog) {
  Set("review.launch", "InternalError");
  Review().interactive = true;
  ReviewManager manager;
  auto request = manager.RequestReviewFlow();
  Seconds(0.5);
  // The failure comes from the profile, so no dialog opens even in interactive mode, and the
  // launch ends by itself some frames later.
  auto launch = manager.LaunchReviewFlow(*request->info);
  EXPECT_FALSE(Review().dialogOpen());
  Seconds(0.5);
  EXPECT_TRUE(launch->isDone);
  EXPECT_EQ(launch->error, ReviewErrorCode::InternalError);
}

TEST_F(ReviewWorld, AnUnknownProfileValueIsLoggedAndAnsweredAsOk) {
  Set("review.request", "sometimes");
  ReviewManager manager;
  auto request = manager.RequestReviewFlow();
  Seconds(0.5);
  EXPECT_EQ(request->error, ReviewErrorCode::NoError);
  // The error names both the key and the bad value. The request still succeeds, which the null in
  // the trace confirms.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("review.request"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("'sometimes'"), std::string::npos) << errors[0];
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"call RequestReviewFlow", "cb RequestReviewFlow null"}));
}

TEST(ReviewSettings, OkOrAnErrorCodeNameForEachKey) {
  struct Case {
    const char* key;
    const char* value;
    bool fine;
  };
  const Case cases[] = {
      {"review.request", "ok", true},
      {"review.launch", "ok", true},
      {"review.request", "StoreNotFound", true},
      {"review.request", "InvalidRequest", true},
      {"review.request", "ErrorRequestingFlow", true},
      {"review.launch", "ErrorLaunchingFlow", true},
      {"review.launch", "InternalError", true},
      {"review.launch", "NoError", false},  // success is spelled ok
      {"review.request", "OK", false},
      {"review.request", "", false},
      {"review.launch", "storenotfound", false},
      {"backend.fetch", "anything", true},  // not a key of this stand-in
  };
  for (const Case& c : cases) {
    std::string err = CheckReviewSetting(c.key, c.value);
    // An empty string means the setting is fine.
    EXPECT_EQ(err.empty(), c.fine) << c.key << "=" << c.value << ": " << err;
    if (!c.fine) {
      EXPECT_NE(err.find(c.key), std::string::npos) << err;
      // The full list appears whichever key was wrong, so a launch code is named even for
      // review.request.
      EXPECT_NE(err.find("ErrorLaunchingFlow"), std::string::npos) << "the message lists the codes";
    }
  }
}

}  // namespace
