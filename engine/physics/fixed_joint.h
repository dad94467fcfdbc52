// Holds its body fixed to the connected body (or the world) until the force or
// torque it must apply exceeds breakForce or breakTorque.
#pragma once

#include "engine/physics/joint.h"

namespace rf {

class FixedJoint : public Joint {
 public:
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& connected, btRigidBody& self,
                                                      const btTransform& frameConnected,
                                                      const btTransform& frameSelf) override;
};

}  // namespace rf
