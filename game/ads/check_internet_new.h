// Watches the device's reachability: the no-connection panel shows once a
// check finds none, and watching stops until the panel's Retry.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/routine.h"

class CheckInternetNew : public rf::Behaviour {
 public:
  rf::Ref<rf::GameObject> PanelToShow;
  float waitTime = 3;    // real seconds before the next check
  bool Running = false;  // a watch routine is under way

  struct CoroutineUtil {
    // Resumes once per frame until `time` real seconds have passed.
    static rf::Routine WaitForRealSeconds(float time);
  };

  void Start() override;
  void Retry();
  void CheckInterNetConnection();

 private:
  rf::Routine Watch();
  void ShowPanel(bool on);
};
