// The cannon-shaped bomb: the first body in its canonTrigger volume plays the
// cannon's clip, which calls exploded at its blast moment to set off the
// bomb's remote blast.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class Animation;
}
class bomb;

class canon : public rf::Behaviour {
 public:
  canon() { SkipFrameCallbacks(); }

  rf::Ref<rf::Animation> anim;  // the cannon's one clip
  rf::Ref<::bomb> bomb;

  void Start() override;
  void explodeCanon();  // for a scene event
  void exploded();      // the clip, at its blast moment
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

class canonTrigger : public rf::Behaviour {
 public:
  canonTrigger() { SkipFrameCallbacks(); }

  rf::Ref<::canon> canon;  // on this object or the nearest parent with one
  bool isEntered = false;

  void Start() override;
  void OnTriggerEnter(rf::Collider& other) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
