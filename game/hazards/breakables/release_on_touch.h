// Props that let other bodies loose when touched: a mirror that drops the props
// it touches and arms a seesaw, and a tank that falls apart at the ragdoll's touch.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class Rigidbody;
}
class LevelManager;

class MirrorBroker : public rf::Behaviour {
 public:
  MirrorBroker() { SkipFrameCallbacks(); }
  void OnCollisionEnter(const rf::Collision& c) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

// On the kinematic tank: its own body and the level's tank parts turn dynamic.
class collisionOnBreaker : public rf::Behaviour {
 public:
  collisionOnBreaker() { SkipFrameCallbacks(); }
  rf::Ref<rf::Rigidbody> rigidbody;
  rf::Ref<LevelManager> levelmanager;
  rf::Ref<rf::GameObject> actualTank;

  void Start() override;
  void OnCollisionEnter(const rf::Collision& c) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
