// A spring between the two anchors: no force while their distance is within
// minDistance..maxDistance (both 0 by default: the spring pulls the anchors
// together), spring x stretch plus damper x closing speed outside it.
#pragma once

#include "engine/physics/joint.h"

namespace rf {

class SpringJoint : public Joint {
 public:
  float spring() const { return spring_; }
  Status setSpring(float newtonsPerMetre);
  float damper() const { return damper_; }
  Status setDamper(float newtonSecondsPerMetre);
  float minDistance() const { return minDistance_; }
  Status setMinDistance(float metres);
  float maxDistance() const { return maxDistance_; }
  Status setMaxDistance(float metres);

  // World position of the connected anchor.
  Vector3 connectedAnchorWorld() const;

  // Driven by forces, not by a Bullet constraint: returns none.
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody&, btRigidBody&,
                                                      const btTransform&,
                                                      const btTransform&) override;
  float ApplyForces(float dt) override;

 private:
  float spring_ = 10;
  float damper_ = 0.2f;
  float minDistance_ = 0;
  float maxDistance_ = 0;
};

}  // namespace rf
