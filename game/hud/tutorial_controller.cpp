/*
 * Shows or retires a level's hint according to a stored integer. Start hides the overlay if the
 * hint was done before; complete_Tutorial hides it, releases what waited for it and stores the 1
 * that Start looks for.
 */
#include "game/hud/tutorial_controller.h"

#include "engine/core/game_api.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"
#include "game/camera/screen_movers.h"

using namespace rf;

int TutorialController::Tutorial_state() const { return PlayerPrefs::GetInt(tutorialKey, 0); }

void TutorialController::Start() {
  // Any value other than 1, including the 0 of an absent key, leaves the hint showing.
  if (Tutorial_state() == 1) HideOverlay();
}

void TutorialController::complete_Tutorial() {
  HideOverlay();
  if (ball)
    if (auto* swipe = ball->GetComponent<swipeScreen>()) swipe->setEnabled(true);
  // The ball and the tower are both optional, so a level sets just those it needs.
  if (level12Tower)
    if (auto* body = level12Tower->GetComponent<Rigidbody>()) body->setIsKinematic(false);
  // Done once is done for good: the hint stays hidden on later visits.
  if (!tutorialKey.empty()) PlayerPrefs::SetInt(tutorialKey, 1);
}

void TutorialController::HideOverlay() {
  Transform* parent = transform().parent();
  if (!parent) {
    Debug::LogWarning("TutorialController on '" + PathOf(gameObject()) +
                      "' has no parent overlay; hiding its own object");
    gameObject().SetActive(false);
    return;
  }
  // Deactivating the parent takes this object down with it.
  parent->gameObject().SetActive(false);
}

RF_COMPONENT(TutorialController, Behaviour) {
  t.field("tutorialKey", &TutorialController::tutorialKey);
  t.field("swipeScreenGO", &TutorialController::swipeScreenGO);
  t.field("ball", &TutorialController::ball);
  t.field("level12Tower", &TutorialController::level12Tower);
  t.property("Tutorial_state", &TutorialController::Tutorial_state,
             &TutorialController::setTutorial_state, false);
  t.op("complete_Tutorial", &TutorialController::complete_Tutorial);
}
