// A jelly whose wobble is an authored animation: trigger volumes on its top,
// left and right pick the matching wobble when a ragdoll part enters them, and
// the jelly ignores further hits until the wobble calls freeInAnim at its end.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/reflect/codecs.h"

namespace rf {
class Animator;
}

// Which face of the jelly a trigger volume covers. Scenes may hold other
// values, which play nothing.
enum jellyside : int32_t { TopSide = 0, leftSide = 1, rightSide = 2 };

namespace rf {
// By name ("TopSide") or by number; a number without a name is kept.
template <>
struct Codec<jellyside> : PlainCopy<jellyside> {
  static constexpr const char* name = "jellyside";
  static Json Dump(jellyside v);
  static Status Load(const Json& j, jellyside& out, RefResolver*);
};
}  // namespace rf

class AnimJellyWobble : public rf::Behaviour {
 public:
  AnimJellyWobble() { SkipFrameCallbacks(); }

  bool inAnim = false;  // set while a wobble plays
  rf::Ref<rf::Animator> manimator;

  void Start() override;
  void setTopHit();
  void setLeftAnim();
  void setRightHit();
  void freeInAnim();  // each wobble, at its end
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 private:
  void Trigger(const char* name);
};

class jellyTrigger : public rf::Behaviour {
 public:
  jellyTrigger() { SkipFrameCallbacks(); }

  rf::Ref<AnimJellyWobble> jelly;
  jellyside jellside = TopSide;

  void OnTriggerEnter(rf::Collider& other) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
