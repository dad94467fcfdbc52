// A level's one-time hint overlay. It sits one level below the overlay's root
// object, which it hides; the stored integer under tutorialKey says whether
// the hint was already done (1).
#pragma once

#include <string>

#include "engine/core/engine.h"

class TutorialController : public rf::Behaviour {
 public:
  std::string tutorialKey;
  rf::Ref<rf::GameObject> swipeScreenGO;  // authored with the overlay; nothing uses it
  rf::Ref<rf::GameObject> ball;           // its swipeScreen starts when the hint is done
  rf::Ref<rf::GameObject> level12Tower;   // its body goes dynamic when the hint is done

  // The stored value under tutorialKey, 0 when absent. Writing it stores nothing.
  int Tutorial_state() const;
  void setTutorial_state(int) {}

  void Start() override;
  void complete_Tutorial();

 private:
  void HideOverlay();
};
