// The one way hazards break a ragdoll themselves: every ragdoll part with a
// break detector in a sphere, nearer than a closest distance, is exploded and
// pushed away from the hazard with a mass-scaled force.
#pragma once

#include <functional>

#include "engine/core/engine.h"

class headCollisionBreak;

namespace rf {
class Collider;
}

namespace hazards {

struct RadialBreak {
  rf::Vector3 centre;            // world position of the hazard
  float searchRadius = 50;       // m, sphere searched for parts
  float closestDistance = 1;     // m, a part must be strictly nearer than this
  float forceMagnitude = 10000;  // the force is this times the part's mass
};

// Runs for each ragdoll part with a detector before its distance test (the
// electric props show their sparks there).
using PartFound = std::function<void(rf::Collider&, headCollisionBreak&)>;

// Breaks and pushes the parts the blast reaches, in the order the sphere
// search returns them; returns how many it broke.
int BreakInRadius(const RadialBreak& blast, const PartFound& found = {});

// Away from the centre, unit length; zero when the part sits on the centre.
rf::Vector3 PushDirection(rf::Vector3 centre, rf::Vector3 part);

}  // namespace hazards
