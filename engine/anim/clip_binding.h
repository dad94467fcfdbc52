// A clip's tracks tied to the transforms under one animated object, and the pose
// of the clip at a time written to them.
#pragma once

#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/transform.h"

namespace rf {

class ClipBinding {
 public:
  // Finds each track's object by its path under root. Tracks whose object is
  // missing stay unbound; the error names them all.
  Status Bind(const AnimationClip& clip, Transform& root);
  void Apply(float time) const;
  const AnimationClip* clip() const { return clip_; }

 private:
  struct Target {
    const ClipTrack* track;
    Ref<Transform> transform;
  };
  const AnimationClip* clip_ = nullptr;
  std::vector<Target> targets_;
};

// Calls an event's operation on every component of `go` that has it, the way
// animation events reach scripts. No such component: an error naming the clip.
void FireClipEvent(GameObject& go, const AnimationClip& clip, const ClipEvent& e);

}  // namespace rf
