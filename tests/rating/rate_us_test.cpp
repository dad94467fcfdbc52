/*
 * Wins the tenth level, opens the rate-us panel over it and checks what each choice leads to. A
 * test may first set SDK failures or a stored rating, then calls Open(), lets time run with
 * Seconds() and calls the panel's handlers directly, as a tap would. Results are read from the
 * events caught by a callback, the stored RateUs value, the SDK lines of the trace file and the
 * level number. Waits often stop just before and just after a deadline, so a hand-back that comes
 * too early fails as well as one that comes too late.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/sdk/profile.h"
#include "game/rating/rate_us_panel_event_listener.h"
#include "tests/core/temp_dir.h"
#include "tests/game/level_cycle_fixture.h"

using namespace rf;

namespace {

const std::string kStorePage =
    "https://store.example.com/store/apps/details?id=com.example.ragfling";

// One button event as the panel sends it. The defaulted equality lets tests compare whole vectors,
// so a missing, extra or reordered event fails too.
struct Event {
  std::string suffix;
  RatingEventServices to;
  bool operator==(const Event&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << e.suffix << (e.to == RatingEventServices::Both ? " (both)" : " (backend)");
}
constexpr auto kBackend = RatingEventServices::BackendOnly;
constexpr auto kBoth = RatingEventServices::Both;

// The game at the tenth level with a rate-us panel like the start-up scene's:
// five star fills, the hand, the no-thanks button; the level has just been won.
class RatePanel : public rf::testing::LevelCycle {
 protected:
  rf::testing::TempDir dir;
  RateUsPanelEventListener* panel = nullptr;
  GameObject* root = nullptr;
  GameObject* hand = nullptr;
  GameObject* noThanks = nullptr;
  std::vector<GameObject*> fills;
  std::vector<Event> events;

  void SetUp() override {
    LevelCycle::SetUp();
    ASSERT_TRUE(e.trace().Open((dir / "trace.jsonl").string()));
  }
  // Adds the profile system on first use and reuses it later, so several keys can be set. A
  // setting for the early review request has to be made before Open(), because that request starts
  // as the panel opens.
  void Profile(const std::string& key, const std::string& value) {
    auto* p = e.GetSystem<sdk::SdkProfile>();
    (p ? *p : e.AddSystem<sdk::SdkProfile>()).values[key] = value;
  }
  // Wires the panel up completely before asking for the next level, since nextLevel() decides at
  // once whether to show it: with RateUs already stored as 1 it moves straight on. Whatever should
  // affect that decision must be set before this call.
  void Open() {
    Boot(9, 10);
    root = &e.CreateObject("rateUsPanelParent", &gm->transform());
    root->SetActive(false);
    panel = &root->AddComponent<RateUsPanelEventListener>();
    for (int i = 0; i < 5; ++i) {
      fills.push_back(&e.CreateObject("fill" + std::to_string(i + 1), &root->transform()));
      panel->stars.push_back(fills.back());
    }
    hand = &e.CreateObject("hand", &root->transform());
    noThanks = &e.CreateObject("noThanksbtn", &root->transform());
    noThanks->SetActive(false);
    panel->hand = hand;
    panel->noThanksbtn = noThanks;
    panel->sendButtonEvent = [this](const std::string& s, RatingEventServices to) {
      events.push_back({s, to});
    };
    gm->rateUsPanelParent = root;
    gm->rateUsPanel = root;
    gm->rateUsPanelEvent = panel;
    gm->nextLevel();  // the won tenth level's move on, 3 s after the win
  }
  // Whether the game has moved on to the eleventh level, and only once.
  bool MovedOn() {
    // Checked even where the caller expects false: a second advance would give level text 12. The
    // index counts from 0 and the text from 1, so the eleventh level is index 10 and text 11.
    EXPECT_LE(GameManager::currentLevelText(), 11) << "the level moved on twice";
    return GameManager::currentLevel() == 10;
  }
  int RateUs() { return PlayerPrefs::GetInt("RateUs", -1); }
  int FilledStars() {
    int n = 0;
    for (GameObject* f : fills) n += f->activeSelf() ? 1 : 0;
    return n;
  }
  // The review stand-in's and the browser's trace lines, in order, as
  // "review call NAME", "review cb NAME ERROR" and "browser URL".
  std::vector<std::string> SdkLines() {  // the trace is flushed line by line
    // The whole file is read again on each call, so the list covers everything traced so far, not
    // just what is new.
    std::vector<std::string> out;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j["k"] != "sdk") continue;
      if (j["sdk"] == "browser") out.push_back("browser " + j["args"]["url"].get<std::string>());
      if (j["sdk"] != "review") continue;
      if (j.contains("call")) out.push_back("review call " + j["call"].get<std::string>());
      if (j.contains("cb")) {
        // A null error means the call succeeded; it needs its own branch because reading a json
        // null as a string throws.
        const auto& err = j["args"]["error"];
        out.push_back("review cb " + j["cb"].get<std::string>() + " " +
                      (err.is_null() ? "null" : err.get<std::string>()));
      }
    }
    return out;
  }
};

// Star i + 1 with a working review SDK: its event, the stored choice, when
// the level moves on and whether the review flow is launched.
struct StarCase {
  int i;
  int rateUs;       // stored afterwards; -1: absent
  double handBack;  // seconds after the tap
  bool launchesReview;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// StarCase.
void PrintTo(const StarCase& c, std::ostream* os) { *os << "star " << c.i + 1; }

class StarTap : public RatePanel, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarTap, FillsUpToItselfAndHandsBackOnTime) {
  const StarCase& c = GetParam();
  Open();
  Seconds(0.5);  // the early review request has come back
  panel->EnableStars(c.i);
  EXPECT_FALSE(hand->activeSelf());
  Seconds(0.2);
  for (int j = 0; j < 5; ++j) EXPECT_EQ(fills[j]->activeSelf(), j <= c.i) << "star " << j + 1;
  EXPECT_EQ(events, (std::vector<Event>{{"ClickStar" + std::to_string(c.i + 1), kBackend}}));
  EXPECT_EQ(RateUs(), c.rateUs);
  // 0.2 s have run since the tap, so this stops 0.1 s short of the deadline: at 0.9 s for a 1 s
  // case and 2.9 s for a 3 s one. The next 0.2 s pass it by 0.1 s.
  Seconds(c.handBack - 0.3);
  EXPECT_FALSE(MovedOn());
  EXPECT_TRUE(root->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(MovedOn());
  EXPECT_FALSE(root->activeSelf());
  std::vector<std::string> expected = {"review call RequestReviewFlow",
                                       "review cb RequestReviewFlow null"};
  if (c.launchesReview)
    expected.insert(expected.end(),
                    {"review call LaunchReviewFlow", "review cb LaunchReviewFlow null"});
  EXPECT_EQ(SdkLines(), expected);
}

INSTANTIATE_TEST_SUITE_P(OneToFive, StarTap,
                         ::testing::Values(StarCase{0, -1, 1, false}, StarCase{1, -1, 1, false},
                                           StarCase{2, -1, 1, false}, StarCase{3, 1, 3, true},
                                           StarCase{4, 1, 3, true}),
                         [](const auto& info) {
                           return "star" + std::to_string(info.param.i + 1);
                         });

TEST_F(RatePanel, ThreeStarsRecordTheChoiceOnlyAndMoveOnAfterASecond) {
  Open();
  Seconds(0.5);
  panel->EnableStars(2);
  Seconds(1.05);
  EXPECT_TRUE(MovedOn());
  EXPECT_EQ(FilledStars(), 3);
  EXPECT_EQ(events, (std::vector<Event>{{"ClickStar3", kBackend}}));
  EXPECT_FALSE(PlayerPrefs::HasKey("RateUs"));
  EXPECT_EQ(SdkLines(), (std::vector<std::string>{"review call RequestReviewFlow",
                                                  "review cb RequestReviewFlow null"}));
}

TEST_F(RatePanel, FiveStarsLaunchTheReviewAtOnceAndMoveOnAfterThreeSeconds) {
  Open();
  Seconds(0.5);
  panel->EnableStars(4);
  EXPECT_EQ(RateUs(), 1);
  // No time has run since the tap, so a third line here proves that EnableStars() itself started
  // the launch, whose callback is still to come.
  ASSERT_EQ(SdkLines().size(), 3u);
  EXPECT_EQ(SdkLines().back(), "review call LaunchReviewFlow") << "in the tap's own frame";
  Seconds(1.1);
  EXPECT_FALSE(panel->_playReviewInfo) << "emptied once the launch has ended";
  std::vector<std::string> lines = SdkLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "review call LaunchReviewFlow");
  Seconds(1.8);
  EXPECT_FALSE(MovedOn());
  Seconds(0.2);
  EXPECT_TRUE(MovedOn());
  EXPECT_EQ(events, (std::vector<Event>{{"ClickStar5", kBackend}}));
}

// The early request fails and leaves no review information, so the tap has to ask again. That
// fails too, and the store page opens in place of the review; each failed request sends its own
// RatingPanelOpen.
TEST_F(RatePanel, FourStarsWhereEveryRequestFailsOpenTheStorePageAndStillMoveOn) {
  Profile("review.request", "ErrorRequestingFlow");
  Open();
  Seconds(0.5);
  EXPECT_EQ(events, (std::vector<Event>{{"RatingPanelOpen", kBoth}})) << "the early request";
  panel->EnableStars(3);
  Seconds(0.5);
  EXPECT_EQ(events,
            (std::vector<Event>{
                {"RatingPanelOpen", kBoth}, {"ClickStar4", kBackend}, {"RatingPanelOpen", kBoth}}));
  EXPECT_EQ(RateUs(), 1);
  EXPECT_EQ(Count("The review information was not initialised"), 1);
  Seconds(2.4);
  EXPECT_FALSE(MovedOn());
  Seconds(0.2);
  EXPECT_TRUE(MovedOn());
  EXPECT_EQ(SdkLines(), (std::vector<std::string>{
                            "review call RequestReviewFlow",
                            "review cb RequestReviewFlow ErrorRequestingFlow",
                            "review call RequestReviewFlow",
                            "review cb RequestReviewFlow ErrorRequestingFlow",
                            "browser " + kStorePage,
                        }));
}

// The request succeeds and only the launch fails, which is reported as RatingPanelOpenLaunch
// instead of RatingPanelOpen.
TEST_F(RatePanel, AFailedLaunchReportsItAndOpensTheStorePage) {
  Profile("review.launch", "ErrorLaunchingFlow");
  Open();
  Seconds(0.5);
  panel->RateUsDirectPop();
  Seconds(0.5);
  EXPECT_EQ(events, (std::vector<Event>{{"ClickStarDirectPopUp", kBoth},
                                        {"RatingPanelOpenLaunch", kBoth}}));
  Seconds(3.45);
  EXPECT_FALSE(MovedOn());
  Seconds(0.1);
  EXPECT_TRUE(MovedOn()) << "the direct button hands back after 4 s";
  EXPECT_EQ(SdkLines(),
            (std::vector<std::string>{
                "review call RequestReviewFlow", "review cb RequestReviewFlow null",
                "review call LaunchReviewFlow", "review cb LaunchReviewFlow ErrorLaunchingFlow",
                "browser " + kStorePage}));
}

TEST_F(RatePanel, ABrokenStoreSettingIsLoggedAndTheLevelStillMovesOn) {
  Profile("review.launch", "ErrorLaunchingFlow");
  e.contentDir = dir.path.string();  // no settings/store.json there
  Open();
  Seconds(0.5);
  panel->EnableStars(4);
  Seconds(0.5);
  ASSERT_EQ(Count("Cannot open the store page: " + (dir / "settings/store.json").string() +
                  ": cannot be read"),
            1);
  Seconds(2.6);
  EXPECT_TRUE(MovedOn());
  for (const std::string& line : SdkLines()) EXPECT_NE(line.rfind("browser", 0), 0u) << line;
}

TEST_F(RatePanel, TheDirectButtonWhenAlreadyRatedMovesOnAtOnceWithoutAnEvent) {
  Open();
  Seconds(0.5);
  // Stored after Open(), because a value set earlier would keep the panel from opening at all.
  PlayerPrefs::SetInt("RateUs", 1);
  panel->RateUsDirectPop();
  EXPECT_TRUE(MovedOn());
  EXPECT_FALSE(root->activeSelf());
  EXPECT_TRUE(events.empty());
  // Runs past the direct button's usual 4 s hand-back, so a timer left behind would move the level
  // on again and trip the check inside MovedOn().
  Seconds(5);
  EXPECT_TRUE(MovedOn());
}

TEST_F(RatePanel, TheNoThanksButtonShowsAfterThreeSecondsAndDeclines) {
  Open();
  Seconds(2.9);
  EXPECT_FALSE(noThanks->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(noThanks->activeSelf());
  panel->NoRating();
  EXPECT_TRUE(MovedOn()) << "at once";
  EXPECT_FALSE(root->activeSelf());
  // Declining stores the same 1 as a four or five star rating, so the player is not asked again.
  EXPECT_EQ(RateUs(), 1);
  EXPECT_EQ(events, (std::vector<Event>{{"NoRating", kBoth}}));
}

// Each later call would leave a mark if it counted: another event, or a stored RateUs. The 5 s
// wait outlasts the longest hand-back of 4 s, so a second move on would show as well.
TEST_F(RatePanel, OnlyTheFirstChoiceCounts) {
  Open();
  Seconds(0.5);
  panel->EnableStars(0);
  panel->EnableStars(4);
  panel->RateUsDirectPop();
  panel->NoRating();
  Seconds(5);
  EXPECT_TRUE(MovedOn());
  EXPECT_EQ(events, (std::vector<Event>{{"ClickStar1", kBackend}}));
  EXPECT_FALSE(PlayerPrefs::HasKey("RateUs"));
}

TEST_F(RatePanel, AStarOutsideOneToFiveDoesNothing) {
  Open();
  Seconds(0.5);
  // Valid indices are 0 to 4, so these are the first values past each end. A hand that still shows
  // means no choice was taken.
  panel->EnableStars(5);
  panel->EnableStars(-1);
  Seconds(2);
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_FALSE(MovedOn());
  EXPECT_TRUE(events.empty());
  panel->EnableStars(1);  // a real star still counts afterwards
  Seconds(1.1);
  EXPECT_TRUE(MovedOn());
}

TEST_F(RatePanel, APlayerWhoRatedBeforeIsNotAskedAgainAndTheLevelMovesOn) {
  PlayerPrefs::SetInt("RateUs", 1);
  Open();
  EXPECT_FALSE(root->activeSelf());
  EXPECT_TRUE(MovedOn());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(SdkLines().empty()) << "no review request";
}

}  // namespace
