// The contact bomb: a ragdoll part touching it sets off a short-reach blast
// and the explosion effect; other props set off its long-reach remote blast.
#pragma once

#include "engine/core/engine.h"

// Marker on the parent of a group of bombs.
class bombsCollection : public rf::Behaviour {
 public:
  bombsCollection() { SkipFrameCallbacks(); }
  void DeactivateAllChildren() {}  // the group stays as it is
};

class bomb : public rf::Behaviour {
 public:
  bomb() { SkipFrameCallbacks(); }

  float searchRadius = 50;            // m, sphere searched for parts
  float forceMagnitude = 10000;       // the push is this times the part's mass
  bool isexploded = false;            // later blasts push nothing
  float closestDistance = 1;          // m, reach of the contact blast
  rf::Ref<rf::GameObject> particle2;  // the explosion effect, inactive until the contact blast
  rf::Ref<::bombsCollection> bombsCollection;

  // Remote blasts reach every part in the search sphere.
  static constexpr float kRemoteClosestDistance = 1000;

  void OnCollisionEnter(const rf::Collision& c) override;
  void blastBomb();  // contact blast, then the effect; the bomb leaves the scene
  void blast();      // remote blast; the bomb stays where it is
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 private:
  void RadialBlast(float closest);
};
