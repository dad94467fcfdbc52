/*
 * Sorts each group of bodies into live or calm, then hands it to Bullet's own solve with the
 * matching iteration count and joint correction. solveGroup asks Moves about body speeds first,
 * and Strikes about contacts only if no body was fast enough. The choice travels by two routes, a
 * copy of the solver info and a parameter written on the constraints, and both must be set before
 * the base solve builds its rows.
 */
#include "engine/physics/island_solver.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace rf::detail {

namespace {

// Anything that is not a rigid body counts as still. The offset is taken from the centre of mass,
// in world axes, so spin adds to the result: 2 rad/s about z gives a point 0.5 m along x a speed
// of 1 m/s.
btVector3 PointVelocity(const btCollisionObject* o, const btVector3& point) {
  const btRigidBody* body = btRigidBody::upcast(o);
  if (!body) return btVector3(0, 0, 0);
  return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

// Configurable and fixed joints; nothing else sets this.
void SetLinearErp(btTypedConstraint** constraints, int count, btScalar erp) {
  for (int i = 0; i < count; ++i)
    if (constraints[i]->getConstraintType() == D6_SPRING_2_CONSTRAINT_TYPE)
      for (int axis = 0; axis < 3; ++axis)
        constraints[i]->setParam(BT_CONSTRAINT_STOP_ERP, erp, axis);
}

}  // namespace

// Velocities here are the step's before the solve: gravity and forces are in,
// contacts not yet.
bool IslandSolver::Moves(btCollisionObject** bodies, int numBodies) const {
  // Squared to spare a root per body: 0.75 m/s becomes 0.5625. Spin is not tested here.
  btScalar limit = solving_.liveSpeed * solving_.liveSpeed;
  for (int i = 0; i < numBodies; ++i)
    if (const btRigidBody* body = btRigidBody::upcast(bodies[i]))
      if (body->getLinearVelocity().length2() >= limit) return true;
  return false;
}

// Catches what Moves lets through: two bodies meeting head-on at 0.5 m/s each are below 0.75, but
// close at 1.0.
bool IslandSolver::Strikes(btPersistentManifold** manifolds, int numManifolds) const {
  btScalar fastest = -solving_.liveSpeed;
  for (int m = 0; m < numManifolds; ++m) {
    const btPersistentManifold& manifold = *manifolds[m];
    const btCollisionObject* a = manifold.getBody0();
    const btCollisionObject* b = manifold.getBody1();
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      btVector3 relative = PointVelocity(a, point.getPositionWorldOnA()) -
                           PointVelocity(b, point.getPositionWorldOnB());
      // The normal points from B to A: closing means a negative speed along it.
      if (relative.dot(point.m_normalWorldOnB) <= fastest) return true;
    }
  }
  return false;
}

btScalar IslandSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                  btDispatcher* dispatcher) {
  bool live = Moves(bodies, numBodies) || Strikes(manifolds, numManifolds);
  // The caller's info is const and keeps its own count.
  btContactSolverInfo island = info;
  island.m_numIterations = live ? solving_.liveIterations : solving_.calmIterations;
  // Written on the joints themselves, where it outlasts this solve, so a calm island must set it
  // too or keep the live value.
  SetLinearErp(constraints, numConstraints, live ? solving_.liveJointErp : solving_.calmJointErp);
  return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds,
                                                         constraints, numConstraints, island,
                                                         debugDrawer, dispatcher);
}

}  // namespace rf::detail
