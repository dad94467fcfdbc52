// A belt whose texture scrolls; a ragdoll part stepping on switches a magnet
// on for 1.5 s (entries while it is on do not extend it).
#pragma once

#include "engine/core/engine.h"

namespace rf {
class Material;
}

class Treadmill : public rf::Behaviour {
 public:
  static constexpr float kMagnetSeconds = 1.5f;
  float scrollSpeed = 0.5f;  // texture units per second
  rf::Ref<rf::Material> treadmillMaterial;
  rf::Ref<rf::GameObject> magnetForce;  // inactive until a ragdoll steps on

  void Update() override;
  void OnTriggerEnter(rf::Collider& other) override;
  void DisableMagentForce();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
