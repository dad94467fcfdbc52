/*
 * Computes the object's pose from elapsed time and two captured end points, not by adding small
 * steps, so it does not drift and can jump to any time. Start captures the end points; Update then
 * advances elapsed_, Apply splits it into loop and progress, and Write eases that and sets the
 * transform. Commands given before Start change only the flags and the clock.
 */
#include "engine/anim/tween.h"

#include <cmath>

#include "engine/core/game_api.h"

namespace rf {

void TweenAnimation::Start() {
  from_ = Read();
  to_ = isRelative ? from_ + endValue : endValue;
  points_ = path;
  if (isRelative)
    for (Vector3& p : points_) p += from_;
  // Lets the incremental offset in Write shift each loop by the whole path, from start to last
  // point.
  if (animationType == TweenKind::Path && !points_.empty()) to_ = points_.back();
  ready_ = true;
  // A command given before Start wins over autoPlay, so an early Play is not undone here.
  if (!commanded_ && !autoPlay) paused_ = true;
}

void TweenAnimation::Play() {
  commanded_ = true;
  paused_ = false;
}
void TweenAnimation::Pause() {
  commanded_ = true;
  paused_ = true;
}
void TweenAnimation::TogglePause() {
  commanded_ = true;
  paused_ = !paused_;
}

void TweenAnimation::Restart() {
  commanded_ = true;
  elapsed_ = 0;
  complete_ = false;
  paused_ = false;
  if (ready_) Write(0, 0);
}

void TweenAnimation::Rewind() {
  commanded_ = true;
  elapsed_ = 0;
  complete_ = false;
  paused_ = true;
  if (ready_) Write(0, 0);
}

void TweenAnimation::Complete() {
  if (!ready_ || loops < 0) return;  // an endless tween has no end to jump to
  elapsed_ = delay + duration * loops;
  Apply();
}

void TweenAnimation::Update() {
  if (!ready_ || paused_ || complete_) return;
  elapsed_ += Time::deltaTime();
  Apply();
}

void TweenAnimation::Apply() {
  float t = elapsed_ - delay;
  // Nothing is written during the delay, so the object can still be moved by others.
  if (t < 0) return;
  // Avoids dividing by zero. An endless tween never completes here and writes its end value on
  // each update.
  if (duration <= 0) {
    Write(1, std::max(loops, 1) - 1);
    complete_ = loops >= 0;
    return;
  }
  // With delay 1, duration 2 and elapsed 6, t is 5 and t / duration is 2.5: loop 2, progress 0.5.
  int loop = static_cast<int>(std::floor(t / duration));
  float progress = t / duration - static_cast<float>(loop);
  // Past the end, the last loop is held at full progress, so a long frame still lands exactly on
  // the final value.
  if (loops >= 0 && loop >= loops) {
    loop = loops - 1;
    progress = 1;
    complete_ = true;
  }
  Write(progress, loop);
}

float TweenAnimation::Eased(float p) const {
  if (ease == Ease::Curve) return easeCurve.empty() ? p : easeCurve.Evaluate(p);
  return ApplyEase(ease, p);
}

void TweenAnimation::Write(float progress, int loop) {
  // Odd loops run from end to start, so a yoyo with two loops finishes at its start value.
  bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
  float e = Eased(backwards ? 1 - progress : progress);
  // Going from 0 to 10, loop 2 adds 20, so each loop begins where the last ended.
  Vector3 offset = loopType == LoopType::Incremental ? (to_ - from_) * static_cast<float>(loop)
                                                     : Vector3::zero();
  Transform& t = transform();
  if (animationType == TweenKind::Path) {
    Vector3 p = PointOnPath(e) + offset;
    isLocal ? t.setLocalPosition(p) : t.setPosition(p);
    return;
  }
  Vector3 v = Vector3::LerpUnclamped(from_, to_, e) + offset;
  switch (animationType) {
    case TweenKind::Move:
      isLocal ? t.setLocalPosition(v) : t.setPosition(v);
      break;
    case TweenKind::Rotate:
      isLocal ? t.setLocalEulerAngles(v) : t.setEulerAngles(v);
      break;
    case TweenKind::Scale:
      t.setLocalScale(v);
      break;
    case TweenKind::Path:
      break;
  }
}

Vector3 TweenAnimation::Read() const {
  const Transform& t = transform();
  switch (animationType) {
    case TweenKind::Rotate:
      return isLocal ? t.localEulerAngles() : t.eulerAngles();
    case TweenKind::Scale:
      return t.localScale();
    case TweenKind::Move:
    case TweenKind::Path:
      return isLocal ? t.localPosition() : t.position();
  }
  return {};
}

// Even speed along the polyline start -> path[0] -> path[1] ...
Vector3 TweenAnimation::PointOnPath(float progress) const {
  if (points_.empty()) return from_;
  float total = 0;
  Vector3 prev = from_;
  for (const Vector3& p : points_) total += Vector3::Distance(prev, p), prev = p;
  // All points coincide with the start, so there is no length to divide by.
  if (total <= 0) return points_.back();
  float want = Mathf::Clamp01(progress) * total;
  prev = from_;
  for (const Vector3& p : points_) {
    float len = Vector3::Distance(prev, p);
    // Segments of 3 and 1 at progress 0.875 give want = 3.5; the first leaves 0.5, so the result
    // is halfway along the second. Zero-length segments are skipped.
    if (want <= len && len > 0) return Vector3::LerpUnclamped(prev, p, want / len);
    want -= len;
    prev = p;
  }
  // Reached when rounding leaves a remainder after the last segment.
  return points_.back();
}

}  // namespace rf
