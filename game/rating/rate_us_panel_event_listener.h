// The one-time rate-us panel between levels: five star buttons that fill up
// to the one tapped, a pointing-hand hint, a direct rate button and a
// no-thanks button that shows 3 s after the panel opens. Four or five stars,
// or the direct button, start the store's in-app review; when the review SDK
// cannot deliver it, the store's listing page opens instead. The panel hands
// back to the level flow (GameManager::GoToNextLevel) when it closes.
// Stored preference "RateUs" (0 when absent) becomes 1 once the player has
// rated or declined; a rated player never sees the panel again.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/sdk/review.h"
#include "game/rating/rating_events.h"

class RateUsPanelEventListener : public rf::Behaviour {
 public:
  std::vector<rf::Ref<rf::GameObject>> stars;  // the filled-star images, first star first
  rf::Ref<rf::GameObject> hand;                // hidden at the first star tap
  rf::Ref<rf::GameObject> noThanksbtn;         // authored hidden; shown after 3 s
  std::unique_ptr<rf::sdk::ReviewManager> _reviewManager;  // made at the first request
  std::optional<rf::sdk::ReviewInfo> _playReviewInfo;      // emptied after every launch

  // Where the button events go; the analytics facade unless a test listens.
  std::function<void(const std::string& suffix, RatingEventServices to)> sendButtonEvent =
      SendRatingButtonEvent;

  void OnEnableRateScript();
  void OnBtn();
  void EnableStars(int i);
  void RateUs();
  void RateAndReview();
  void RateUsDirectPop();
  void NoRating();
  void delay();
  void DirectlyOpen();

  rf::Routine InitReview(bool force);
  rf::Routine LaunchReview();
  rf::Routine wait(int val);

 private:
  void Close();
  bool TakeChoice();
  bool answered_ = false;  // a choice was made since the panel opened
};
