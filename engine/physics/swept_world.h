// The Bullet world (rigid and soft bodies) with our own swept collision for fast bodies: Bullet's
// sweep treats every other body as frozen in place and stops a body that begins the step touching
// something, so parts of a ragdoll moving together pin each other.
#pragma once

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_world.h"

namespace rf::detail {

class SweptWorld : public btSoftRigidDynamicsWorld {
 public:
  SweptWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
             btConstraintSolver* solver, btCollisionConfiguration* config, PhysicsWorld::Impl& impl)
      : btSoftRigidDynamicsWorld(dispatcher, broadphase, solver, config), impl_(impl) {}

 protected:
  void createPredictiveContacts(btScalar dt) override;
  void integrateTransforms(btScalar dt) override;

 private:
  struct Hit {
    const btCollisionObject* object = nullptr;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
  };
  // Whether the body moves far enough this step to be swept; `to` is where it would end.
  bool NeedsSweep(btRigidBody& body, btScalar dt, btTransform& to) const;
  // The first solid the body's swept sphere meets on its way to `to`.
  Hit Sweep(btRigidBody& body, const btTransform& to, btScalar dt);

  PhysicsWorld::Impl& impl_;
};

}  // namespace rf::detail
