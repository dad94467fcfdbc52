/*
 * Runs the rating panel from opening to hand-back. OnEnableRateScript resets the panel and
 * requests review information early; a star, the direct rating or a refusal then counts as the one
 * choice, and the level moves on at once or after a delay. The RateUs preference is shared by
 * these paths and makes later openings skip the panel. LaunchReview uses the information fetched
 * earlier, or requests it again, and falls back to the store page when the review flow fails.
 */
#include "game/rating/rate_us_panel_event_listener.h"

#include "engine/core/game_api.h"
#include "engine/platform/browser.h"
#include "engine/platform/store_page.h"
#include "engine/reflect/register.h"
#include "game/flow/game_manager.h"

using namespace rf;

namespace {

constexpr const char* kRateUsKey = "RateUs";
constexpr float kNoThanksDelay = 3;
constexpr float kStarFillStep = 0.01f;
constexpr float kHandBackLowStars = 1;
constexpr float kHandBackHighStars = 3;
constexpr float kHandBackDirect = 4;

// Means the question is settled, not that a rating was given: NoRating stores the same 1.
bool Rated() { return PlayerPrefs::GetInt(kRateUsKey, 0) > 0; }

void HandBack() {
  if (GameManager* gm = GameManager::Instance()) gm->GoToNextLevel();
}

void SetActive(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void RateUsPanelEventListener::OnEnableRateScript() {
  answered_ = false;
  if (Rated()) {
    Close();
    // Deactivated now, the panel has no button left to hand back with.
    HandBack();
    return;
  }
  for (const Ref<GameObject>& star : stars) SetActive(star, false);
  // Requested before any star is pressed, so the review can start without a wait. With force false
  // a failure here does not open the store page over the panel.
  StartCoroutine(InitReview(false));
  Invoke("OnBtn", kNoThanksDelay);
}

void RateUsPanelEventListener::OnBtn() { SetActive(noThanksbtn, true); }

// The panel takes one choice per opening: every choice schedules a hand-back,
// and a second one would move the level on twice.
bool RateUsPanelEventListener::TakeChoice() {
  // Only OnEnableRateScript clears answered_, so the panel must be opened through it to accept a
  // choice again.
  if (answered_) return false;
  answered_ = true;
  return true;
}

void RateUsPanelEventListener::EnableStars(int i) {
  // The range is tested first, so an index outside 0 to 4 does not use up the choice.
  if (i < 0 || i > 4 || !TakeChoice()) return;
  SetActive(hand, false);
  StartCoroutine(wait(i));
  const std::string suffix = "ClickStar" + std::to_string(i + 1);
  sendButtonEvent(suffix, RatingEventServices::BackendOnly);
  // Indexes 0 to 2 are one to three stars: no review is launched and the preference stays unset,
  // so the panel can ask again. Four and five stars launch the review and wait longer before the
  // hand-back.
  if (i <= 2) {
    Invoke("delay", kHandBackLowStars);
  } else if (i == 3) {
    RateUs();
    Invoke("delay", kHandBackHighStars);
  } else {
    Invoke("delay", kHandBackHighStars);
    RateUs();
  }
}

Routine RateUsPanelEventListener::wait(int val) {
  co_await WaitForSeconds(kStarFillStep);
  // Lights the stars one after another: val 2 turns on stars 0, 1 and 2. The size test covers a
  // list shorter than five.
  for (int j = 0; j <= val && j < static_cast<int>(stars.size()); ++j) {
    SetActive(stars[j], true);
    co_await WaitForSeconds(kStarFillStep);
  }
}

void RateUsPanelEventListener::RateUs() {
  // Stored before the review runs, so the panel does not ask again however the flow ends.
  PlayerPrefs::SetInt(kRateUsKey, 1);
  StartCoroutine(LaunchReview());
}

// Launches the review alone: it takes no choice, stores no preference and schedules no hand-back.
void RateUsPanelEventListener::RateAndReview() { StartCoroutine(LaunchReview()); }

void RateUsPanelEventListener::RateUsDirectPop() {
  if (!TakeChoice()) return;
  // An already settled rating has nothing to launch, so the level moves on without the delay.
  if (Rated()) {
    Close();
    HandBack();
    return;
  }
  PlayerPrefs::SetInt(kRateUsKey, 1);
  StartCoroutine(LaunchReview());
  sendButtonEvent("ClickStarDirectPopUp", RatingEventServices::Both);
  Invoke("delay", kHandBackDirect);
}

void RateUsPanelEventListener::NoRating() {
  if (!TakeChoice()) return;
  HandBack();
  sendButtonEvent("NoRating", RatingEventServices::Both);
  // A refusal is final: this makes later openings go straight to the next level.
  PlayerPrefs::SetInt(kRateUsKey, 1);
  Close();
}

// The timed end of a choice, scheduled by EnableStars and RateUsDirectPop.
void RateUsPanelEventListener::delay() {
  HandBack();
  Close();
}

// A closed panel shows no late no-thanks button when it opens again.
void RateUsPanelEventListener::Close() {
  CancelInvoke("OnBtn");
  gameObject().SetActive(false);
}

void RateUsPanelEventListener::DirectlyOpen() {
  // Without readable store settings there is no address to build, so the failure is only logged.
  auto settings = platform::LoadStoreSettings(engine().contentDir);
  if (!settings) {
    Debug::LogError("Cannot open the store page: " + settings.error());
    return;
  }
  (void)Application::OpenURL(platform::StoreListingAddress(*settings));
}

// Fetches the information LaunchReview needs and leaves _playReviewInfo untouched on failure.
// force is true when a launch is waiting for the result, and the store page then opens in its
// place.
Routine RateUsPanelEventListener::InitReview(bool force) {
  if (!_reviewManager) _reviewManager = std::make_unique<sdk::ReviewManager>();
  auto request = _reviewManager->RequestReviewFlow();
  // The wait holds a plain pointer (see WaitUntil); `request` keeps it alive.
  const sdk::ReviewOperation* requested = request.get();
  co_await WaitUntil([requested] { return requested->isDone; });
  if (request->error != sdk::ReviewErrorCode::NoError) {
    if (force) DirectlyOpen();
    sendButtonEvent("RatingPanelOpen", RatingEventServices::Both);
    co_return;
  }
  _playReviewInfo = request->info;
}

Routine RateUsPanelEventListener::LaunchReview() {
  // Empty when the early request failed, is still running, or its result was already used by a
  // launch.
  if (!_playReviewInfo) {
    co_await InitReview(true);
    if (!_playReviewInfo) {
      // The request has opened the store page already.
      Debug::LogError("The review information was not initialised");
      co_return;
    }
  }
  if (!_reviewManager) _reviewManager = std::make_unique<sdk::ReviewManager>();
  auto launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
  const sdk::ReviewOperation* launched = launch.get();
  co_await WaitUntil([launched] { return launched->isDone; });
  // Cleared whether or not the launch succeeded, so each launch uses its own information and the
  // next one has to request it anew.
  _playReviewInfo.reset();
  if (launch->error != sdk::ReviewErrorCode::NoError) {
    sendButtonEvent("RatingPanelOpenLaunch", RatingEventServices::Both);
    DirectlyOpen();
  }
}

RF_COMPONENT(RateUsPanelEventListener, Behaviour) {
  t.field("stars", &RateUsPanelEventListener::stars);
  t.field("hand", &RateUsPanelEventListener::hand);
  t.field("noThanksbtn", &RateUsPanelEventListener::noThanksbtn);
  t.op("OnEnableRateScript", &RateUsPanelEventListener::OnEnableRateScript);
  t.op("OnBtn", &RateUsPanelEventListener::OnBtn);
  t.op("EnableStars", &RateUsPanelEventListener::EnableStars);
  t.op("RateUs", &RateUsPanelEventListener::RateUs);
  t.op("RateAndReview", &RateUsPanelEventListener::RateAndReview);
  t.op("RateUsDirectPop", &RateUsPanelEventListener::RateUsDirectPop);
  t.op("NoRating", &RateUsPanelEventListener::NoRating);
  t.op("delay", &RateUsPanelEventListener::delay);
  t.op("DirectlyOpen", &RateUsPanelEventListener::DirectlyOpen);
}
