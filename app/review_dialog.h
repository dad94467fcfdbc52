// The review stand-in's dialog in a window: while a launched review flow
// waits, a small HUD dialog "Rate ragfling on the store" with Submit and
// Cancel on top of everything, so a person can follow the flow. Either
// button ends the flow; the game is told only that it ended.
#pragma once

#include "engine/core/engine.h"

namespace rf::app {

class ReviewDialog : public Behaviour {
 public:
  Ref<GameObject> dialog;  // the dim and the panel, shown while a flow waits
  void Update() override;
};

// Builds the dialog on an object that survives scene loads and makes the
// review stand-in wait for it.
ReviewDialog& ShowReviewDialog(Engine& engine);

}  // namespace rf::app
