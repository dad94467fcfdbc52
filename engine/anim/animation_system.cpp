/*
 * Drivers register themselves on Awake, and the system advances the live, enabled ones each frame.
 */
#include "engine/anim/animation_system.h"

#include "engine/anim/anim_assets.h"
#include "engine/core/game_api.h"

namespace rf {

void AnimationDriver::Awake() {
  if (auto* system = engine().GetSystem<AnimationSystem>()) {
    system->Add(*this);
    return;
  }
  Debug::LogError("'" + gameObject().name +
                  "' has an animation component but the animation system is not installed");
}

void AnimationSystem::AfterUpdate() {
  float dt = Time::deltaTime();
  if (dt > 0) {
    // By index: an event may create objects whose drivers join the list.
    for (size_t i = 0; i < drivers_.size(); ++i) {
      // A disabled driver is passed over but stays listed, so it resumes when enabled again.
      AnimationDriver* d = drivers_[i].get();
      if (d && !d->destroyPending() && d->isActiveAndEnabled()) d->Advance(dt);
    }
  }
  // Dead entries go only after the loop, so no index shifts during it.
  std::erase_if(drivers_, [](const Ref<AnimationDriver>& d) { return !d; });
}

void InstallAnimation(Engine& engine) {
  if (!engine.GetSystem<AnimationSystem>()) engine.AddSystem<AnimationSystem>();
  RegisterAnimAssetLoaders(engine);
}

}  // namespace rf
