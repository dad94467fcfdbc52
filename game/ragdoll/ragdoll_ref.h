// On a ragdoll's root: which ragdoll it is and whether it has broken.
#pragma once

#include "engine/core/engine.h"

class RagdollRef : public rf::Behaviour {
 public:
  float ragdollNumber = 0;     // 1 or 2 in two-ragdoll levels
  bool isbreakerOnly = false;  // some part has broken
  int numberofRagdoll = 1;     // while 1, the next break wins the level
};

// Wins a two-ragdoll level once both ragdolls have broken.
class twoRagdollController : public rf::Behaviour {
 public:
  rf::Ref<RagdollRef> ragdollref1;
  rf::Ref<RagdollRef> ragdollref2;
  bool callOnlyOne = false;
  void Update() override;
};
