// The simple animation player: one clip, Play() from its start, isPlaying until a
// clip that does not loop reaches its end. Events as for the animator.
#pragma once

#include "engine/anim/anim_assets.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/clip_binding.h"
#include "engine/anim/playhead.h"

namespace rf {

class Animation final : public AnimationDriver {
 public:
  Ref<AnimationClip> clip;
  bool playAutomatically = true;  // plays when it starts

  void Start() override;
  void Play();
  void Stop();  // keeps the pose reached
  bool isPlaying() const { return playing_; }
  void Advance(float dt) override;

 private:
  ClipBinding binding_;
  ClipPlayhead playhead_;
  bool playing_ = false;
};

}  // namespace rf
