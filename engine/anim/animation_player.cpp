/*
 * Plays one clip: Play binds it to the object's transform and starts a new playhead, and Advance
 * moves the playhead, applies the pose and then fires the events crossed.
 */
#include "engine/anim/animation_player.h"

#include "engine/core/game_api.h"

namespace rf {

void Animation::Start() {
  if (playAutomatically && clip) Play();
}

void Animation::Play() {
  if (!clip) {
    Debug::LogWarning("Animation on '" + gameObject().name + "' has no clip to play");
    return;
  }
  if (binding_.clip() != clip.get()) {
    Status s = binding_.Bind(*clip, transform());
    if (!s) Debug::LogError("Animation on '" + gameObject().name + "': " + s.error());
  }
  playhead_ = ClipPlayhead(clip.get());
  playing_ = true;
}

void Animation::Stop() { playing_ = false; }

void Animation::Advance(float dt) {
  // A clip swapped in during play halts advancing until Play is called again.
  if (!playing_ || !clip || playhead_.clip() != clip.get()) return;
  std::vector<const ClipEvent*> crossed;
  playhead_.Advance(dt, crossed);
  binding_.Apply(playhead_.time());
  if (playhead_.finished()) playing_ = false;
  // An event may destroy this component, so liveness is read through a separate handle.
  auto life = lifeline();
  for (const ClipEvent* e : crossed) {
    FireClipEvent(gameObject(), *clip, *e);
    if (!life->alive || !isActiveAndEnabled()) return;
  }
}

}  // namespace rf
