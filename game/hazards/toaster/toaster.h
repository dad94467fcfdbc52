// A toaster prop: a ragdoll part dropping into the slot starts the cook, which
// 0.7 s later breaks and pushes every ragdoll part in reach once per level;
// when the cook animation ends the toaster pops up and re-arms the slot.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class Animator;
}
class ToasterInContact;

class toaster : public rf::Behaviour {
 public:
  toaster() { SkipFrameCallbacks(); }

  float searchRadius = 50;  // m, sphere searched for ragdoll parts
  bool isCookAnimationComplete = false;
  rf::Ref<rf::Animator> animator;              // looked up on this object
  float forceMagnitude = 8;                    // the push is this times the part's mass
  rf::Ref<ToasterInContact> toasterInContact;  // looked up: the slot volume below
  float closestDistance = 100;                 // m, a part must be strictly nearer to be cooked
  bool isdistroyed = false;                    // set by the first cook; later cooks break nothing

  void Start() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

  void StartToasterProcess();
  void cookRagdoll();
  void CompleteCookAnimation();
  void ProcessAfterAnimation();  // started by an animation event
  void ApplyForceToSausage();

 private:
  rf::Routine WaitForCookEnd();
  rf::Routine RearmSlot();
};

// The trigger volume inside the slot.
class ToasterInContact : public rf::Behaviour {
 public:
  ToasterInContact() { SkipFrameCallbacks(); }

  rf::Ref<::toaster> toaster;
  bool isEntered = false;  // set on entry, cleared 0.2 s after the pop-up

  void OnTriggerEnter(rf::Collider& other) override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
