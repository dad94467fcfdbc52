// In a visible window, the consent SDK's form is a dialog the player answers
// (accept, decline, or close it unanswered); elsewhere the profile answers.
#pragma once

#include "engine/core/engine.h"

namespace rf::app {

class ConsentDialog : public EngineSystem {
 public:
  explicit ConsentDialog(Engine& engine) : engine_(engine) {}
  void Render() override;  // after the HUD system has opened its frame

 private:
  Engine& engine_;
};

}  // namespace rf::app
