// F9 in a window: a developer panel to try the ad operations no game code
// calls (standard and big banner, the ad network's interstitial, rewarded
// and inspector, the mediation app-open ad), with the SDK profile in force
// and a checked change of one key for the running game; a level select, and
// the hot reload of the scene from disk (also F5 with the panel closed).
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace rf::app {

class DeveloperPanel : public EngineSystem {
 public:
  explicit DeveloperPanel(Engine& engine) : engine_(engine) {}
  void BeginFrame() override;  // a reload asked for last frame, before anything runs
  void Render() override;      // after the HUD system has opened its frame

 private:
  void Levels();
  void Reload();
  void ReloadProblems();
  void AdNetworkButtons();
  void MediationButtons();
  void Profile();
  Engine& engine_;
  bool open_ = false;
  char key_[96] = "";
  char value_[96] = "";
  std::string message_;
  bool failed_ = false;
  std::string levelMessage_;
  bool reloadAsked_ = false;
  std::string reloadMessage_;
  bool reloadFailed_ = false;
  std::vector<std::string> reloadProblems_;
  bool showProblems_ = false;  // the window of a failed reload, open or not
};

}  // namespace rf::app
