// A medium-rectangle placement on a screen. It asks for no banner itself:
// with isRev set, becoming active starts a 100 ms background wait that ends
// without effect; its ShowBanner and HideBanner do nothing.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/routine.h"

class RectBannerManager : public rf::Behaviour {
 public:
  bool isRev = false;

  void OnEnable() override;
  void ShowBanner() {}
  void HideBanner() {}

 private:
  rf::Routine Wait();
};
