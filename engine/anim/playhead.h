// Where a clip is in its time, and which of its events an advance crossed. An
// event fires when the clip time passes it: once per pass, also when one
// advance jumps over it, never twice for the same pass.
#pragma once

#include <vector>

#include "engine/anim/clip.h"

namespace rf {

class ClipPlayhead {
 public:
  ClipPlayhead() = default;
  explicit ClipPlayhead(const AnimationClip* clip) : clip_(clip) {}

  // Moves on by dt seconds (> 0) and appends the events crossed, in clip order.
  void Advance(float dt, std::vector<const ClipEvent*>& crossed);
  // Seconds into the clip: wraps when looping, holds at the end otherwise.
  float time() const { return time_; }
  // Seconds played since the start, over the clip's length (over 1 s for an empty or
  // zero-length clip); keeps growing past 1.
  float normalizedTime() const;
  bool finished() const;  // a clip that does not loop has reached its end
  const AnimationClip* clip() const { return clip_; }

 private:
  void Collect(double after, double upTo, std::vector<const ClipEvent*>& crossed) const;

  const AnimationClip* clip_ = nullptr;
  float time_ = 0;
  double elapsed_ = 0;
  bool started_ = false;  // events at time 0 fire on the first advance
};

}  // namespace rf
