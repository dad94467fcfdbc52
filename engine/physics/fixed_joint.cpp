/*
 * Builds a Bullet fixed constraint from the two bodies and their joint frames, with the connected
 * body first and this one second; the caller owns the result.
 */
#include "engine/physics/fixed_joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/reflect/register.h"

namespace rf {

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& connected,
                                                                btRigidBody& self,
                                                                const btTransform& frameConnected,
                                                                const btTransform& frameSelf) {
  return std::make_unique<btFixedConstraint>(connected, self, frameConnected, frameSelf);
}

RF_COMPONENT(FixedJoint, Joint) {}

}  // namespace rf
