// Colour pulses: a material's outline colour (OnlyOutline) or main colour
// (OutlineController) eases back and forth between two colours.
#pragma once

#include <string_view>

#include "engine/core/engine.h"

namespace rf {
class Material;
}

// One step of a pulse: moves `current` toward the end it is heading for and
// turns round within 0.01 of it. Returns the new colour.
rf::Color PulseStep(rf::Color current, rf::Color target, rf::Color initial, float changeSpeed,
                    float dt, bool& towardTarget);

class OnlyOutline : public rf::Behaviour {
 public:
  static constexpr std::string_view kProperty = "_OutlineColor";
  rf::Ref<rf::Material> material;
  rf::Color targetColor;
  float changeSpeed = 1;  // share of the remaining difference per second
  rf::Color initialColor;
  bool isChangingToTargetColor = true;

  void Start() override;
  void Update() override;
};

class OutlineController : public rf::Behaviour {
 public:
  rf::Ref<rf::Material> material;
  rf::Color targetColor;
  float changeSpeed = 1;
  rf::Color initialColor;
  bool isChangingToTargetColor = true;

  void Start() override;
  void Update() override;
};
