// Bullet's dispatcher, passing over pairs the narrow phase would find nothing in:
// two single convex shapes whose bounds stay farther apart than their contact
// distance and whose contact manifold is already empty. Bullet keeps such pairs
// (the broadphase boxes are fattened) and tests them every step; a ragdoll lying
// still has dozens. What is skipped would add no point and drop none, so the
// step comes out the same to the bit.
#pragma once

#include <btBulletCollisionCommon.h>

namespace rf::detail {

class PairDispatcher : public btCollisionDispatcher {
 public:
  explicit PairDispatcher(btCollisionConfiguration* config);

  // Whether the narrow phase can be left out for this pair this step.
  bool CanSkip(const btBroadphasePair& pair);

 private:
  btManifoldArray manifolds_;  // reused by CanSkip
};

}  // namespace rf::detail
