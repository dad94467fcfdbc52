// Live electrical props: the first ragdoll contact (a collision or an entry
// into the trigger) electrocutes every ragdoll part nearer than
// closestDistance once, and shows a spark effect at the first part found.
#pragma once

#include "engine/core/engine.h"

class headCollisionBreak;

namespace hazards {

// What the socket and the tower share: the fields, the contact handlers and the
// electrocution; each shows its sparks its own way.
class ElectricProp : public rf::Behaviour {
 public:
  ElectricProp() { SkipFrameCallbacks(); }

  bool isElectricuted = false;  // spent: later contacts do nothing
  float closestDistance = 1;    // m, a part must be strictly nearer to break
  float searchRadius = 50;      // m, sphere searched around the prop
  float forceMagnitude = 1;     // the push is this times the part's mass
  int particleEffLimit = 0;     // effects shown so far; one shows only while 0 or less

  void OnCollisionEnter(const rf::Collision& c) override;
  void OnTriggerEnter(rf::Collider& other) override;
  void electricute();

 protected:
  virtual void ShowSparks(headCollisionBreak& part) = 0;
  // A solid or trigger collider on the prop's object for contacts to come from.
  void CheckContacts(std::vector<rf::ContentProblem>& out) const;
};

}  // namespace hazards

// Copies its spark template to the part it found.
class electricSocket : public hazards::ElectricProp {
 public:
  rf::Ref<rf::GameObject> particlePrefab;  // the spark effect, copied into the scene
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 protected:
  void ShowSparks(headCollisionBreak& part) override;
};

// Switches on the spark effect placed in the scene.
class electricTower : public hazards::ElectricProp {
 public:
  rf::Ref<rf::GameObject> electricParticles;  // inactive in the scene until used
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 protected:
  void ShowSparks(headCollisionBreak& part) override;
};
