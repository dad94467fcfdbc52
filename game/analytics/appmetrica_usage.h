// A sample sender of custom events: when it becomes active it reports a few
// level and device events. Its texts are fixed (the builder does not escape).
#pragma once

#include "engine/core/engine.h"

class AppmetricaUsage : public rf::Behaviour {
 public:
  void OnEnable() override;
};
