// Advances every animator and animation player once a frame, in the engine's
// AfterUpdate hook: after Update, routines and delayed calls, before LateUpdate,
// so LateUpdate sees this frame's pose. Drivers advance in the order they woke.
// At a time scale of 0 nothing advances and no event fires.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {

// Base of the components the system advances.
class AnimationDriver : public Behaviour {
 public:
  void Awake() final;
  // Game seconds since the last advance (> 0), already scaled by the time scale.
  virtual void Advance(float dt) = 0;
};

class AnimationSystem final : public EngineSystem {
 public:
  void AfterUpdate() override;
  void Add(AnimationDriver& d) { drivers_.emplace_back(&d); }
  size_t driverCount() const { return drivers_.size(); }

 private:
  std::vector<Ref<AnimationDriver>> drivers_;
};

// Adds the animation system and the "anim" and "curves" asset loaders. Call once
// at start-up, before any scene loads and outside the frame loop.
void InstallAnimation(Engine& engine);

}  // namespace rf
