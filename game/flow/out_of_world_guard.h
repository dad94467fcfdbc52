// A safety net for a ragdoll that has left the world: when the hips of an
// active, unbroken ragdoll stay more than depthBelowFloor under the level's
// floor for holdSeconds of game time, the level reloads as the Retry button
// reloads it. It lives with the persistent objects, so no level needs one.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/engine.h"

namespace rf {
class Rigidbody;
}

class OutOfWorldGuard : public rf::Behaviour {
 public:
  float depthBelowFloor = 10;  // metres under the top of the lowest "ground" object
  float holdSeconds = 2;       // game seconds the hips must stay there

  void Update() override;
  // The height under which hips count as out of the world in the loaded
  // scenes; none in a level without a "ground" object.
  std::optional<float> NetHeight() const;

 private:
  bool Watching();  // finds the hips and the floor of the loaded level once
  bool AnyHipsBelow(float line) const;
  void Reload();

  std::vector<rf::Ref<rf::Rigidbody>> hips_;
  float floorTop_ = 0;
  double belowSince_ = -1;  // game time the hips went under; -1 while they are above
};
