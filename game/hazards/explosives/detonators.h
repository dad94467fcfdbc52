// Plunger detonators. detonatorTrigger sits on a bomb: a "pusher" entering its
// volume pushes the plunger down, and the plunger's animation calls
// detonaterCalled when it is down, which swaps two objects and sets off the
// bomb's remote blast. detonatorPushDown plays the same plunger for a scene
// event and only swaps the objects.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class Animator;
}
class bomb;

class detonatorTrigger : public rf::Behaviour {
 public:
  detonatorTrigger() { SkipFrameCallbacks(); }

  bool iscalled = false;  // set when the plunger is started
  rf::Ref<rf::Animator> animator;
  rf::Ref<rf::GameObject> turnOnGameObject;
  rf::Ref<rf::GameObject> turnOffGameObject;
  rf::Ref<::bomb> bomb;

  void Start() override;
  void OnTriggerEnter(rf::Collider& other) override;
  void detonate();
  void detonaterCalled();  // the plunger's animation, when it is down
  void explode();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};

class detonatorPushDown : public rf::Behaviour {
 public:
  detonatorPushDown() { SkipFrameCallbacks(); }

  rf::Ref<rf::Animator> animator;
  rf::Ref<rf::GameObject> turnOnGameObject;
  rf::Ref<rf::GameObject> turnOffGameObject;

  void Start() override;
  void detonate();  // for a button or an animation event
  void detonaterCalled();
  void explode();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
