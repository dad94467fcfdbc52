#include "engine/anim/playhead.h"

#include <algorithm>
#include <cmath>

namespace rf {

namespace {
constexpr double kBeforeStart = -1.0;  // lets events at exactly 0 fire
constexpr int kMaxWrapsPerAdvance = 64;
}  // namespace

void ClipPlayhead::Collect(double after, double upTo,
                           std::vector<const ClipEvent*>& crossed) const {
  for (const ClipEvent& e : clip_->events)
    if (e.time > after && e.time <= upTo) crossed.push_back(&e);
}

void ClipPlayhead::Advance(float dt, std::vector<const ClipEvent*>& crossed) {
  double from = started_ ? time_ : kBeforeStart;
  started_ = true;
  elapsed_ += dt;
  if (!clip_) return;
  double length = clip_->length;
  if (!clip_->loop) {
    // The clip time is summed in floats and can lag the played time: once the played
    // time reads as the end, so does the clip time, and the events at the end fire
    // before an exit transition (which reads the played time) leaves the state.
    double to = normalizedTime() >= 1 ? length : std::min(length, time_ + static_cast<double>(dt));
    Collect(from, to, crossed);
    time_ = static_cast<float>(to);
    return;
  }
  double at = time_ + static_cast<double>(dt);
  for (int wraps = 0; at > length; ++wraps) {
    if (wraps == kMaxWrapsPerAdvance) {
      at = std::fmod(at, length);  // a very short loop: skip the passes in between
      break;
    }
    Collect(from, length, crossed);
    from = kBeforeStart;
    at -= length;
  }
  Collect(from, at, crossed);
  time_ = static_cast<float>(at);
}

float ClipPlayhead::normalizedTime() const {
  double length = clip_ && clip_->length > 0 ? clip_->length : 1.0;
  return static_cast<float>(elapsed_ / length);
}

bool ClipPlayhead::finished() const {
  return started_ && clip_ && !clip_->loop && time_ >= clip_->length;
}

}  // namespace rf
