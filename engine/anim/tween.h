// The tween kit: a component that moves, rotates or scales its object to a
// target (or along a path of points) with an ease, once, looping or ping-pong
// ("yoyo"), after an optional delay. It runs on game time in its Update; a
// paused tween holds where it is until TogglePause or Play resumes it.
#pragma once

#include <vector>

#include "engine/anim/curve_asset.h"
#include "engine/anim/ease.h"
#include "engine/core/engine.h"

namespace rf {

enum class TweenKind { Move, Rotate, Scale, Path };
enum class LoopType { Restart, Yoyo, Incremental };

template <>
struct EnumNames<TweenKind> {
  static constexpr std::pair<TweenKind, const char*> values[] = {{TweenKind::Move, "move"},
                                                                 {TweenKind::Rotate, "rotate"},
                                                                 {TweenKind::Scale, "scale"},
                                                                 {TweenKind::Path, "path"}};
};
template <>
struct Codec<TweenKind> : NamedEnumCodec<TweenKind> {};
template <>
struct EnumNames<LoopType> {
  static constexpr std::pair<LoopType, const char*> values[] = {
      {LoopType::Restart, "restart"},
      {LoopType::Yoyo, "yoyo"},
      {LoopType::Incremental, "incremental"}};
};
template <>
struct Codec<LoopType> : NamedEnumCodec<LoopType> {};

class TweenAnimation final : public Behaviour {
 public:
  TweenKind animationType = TweenKind::Move;
  Vector3 endValue;           // metres (move), Euler degrees (rotate), scale factors (scale)
  bool isRelative = false;    // endValue is added to the start value
  bool isLocal = false;       // move, rotate and path work in the parent's space
  std::vector<Vector3> path;  // points after the start, for "path"
  float duration = 1;         // seconds per loop
  float delay = 0;            // seconds before the first loop
  Ease ease = Ease::OutQuad;
  AnimationCurve easeCurve;  // for ease "curve": progress 0..1 -> eased progress
  int loops = 1;             // -1: forever
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;

  void Play();
  void Pause();
  void TogglePause();
  void Restart();   // from the start, playing
  void Rewind();    // back to the start value, paused
  void Complete();  // straight to the end value
  bool isPaused() const { return paused_; }
  bool isComplete() const { return complete_; }
  float elapsed() const { return elapsed_; }

  void Start() override;
  void Update() override;

 private:
  void Apply();
  void Write(float progress, int loopIndex);
  Vector3 Read() const;
  Vector3 PointOnPath(float progress) const;
  float Eased(float p) const;

  Vector3 from_, to_;
  std::vector<Vector3> points_;  // the path in the space it is walked in
  bool ready_ = false;           // start value taken
  bool commanded_ = false;       // Play/Pause/TogglePause came before Start
  bool paused_ = false;
  bool complete_ = false;
  float elapsed_ = 0;  // game seconds played, pauses excluded
};

}  // namespace rf
