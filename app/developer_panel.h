// F9 in a window: a developer panel to try the ad operations no game code
// calls (standard and big banner, the ad network's interstitial, rewarded
// and inspector, the mediation app-open ad), with the SDK profile in force
// and a checked change of one key for the running game.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace rf::app {

class DeveloperPanel : public EngineSystem {
 public:
  explicit DeveloperPanel(Engine& engine) : engine_(engine) {}
  void Render() override;  // after the HUD system has opened its frame

 private:
  void AdNetworkButtons();
  void MediationButtons();
  void Profile();
  Engine& engine_;
  bool open_ = false;
  char key_[96] = "";
  char value_[96] = "";
  std::string message_;
  bool failed_ = false;
};

}  // namespace rf::app
