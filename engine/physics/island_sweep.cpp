// One sweep of the solver over an island's rows, as Bullet's makes it (joints,
// contacts, friction, rolling friction, in its order and with its arithmetic, so
// every impulse comes out the same to the bit) but with the row update inline:
// Bullet calls it through a pointer for every row, and asks every joint of the
// island, every sweep, for the old-style solve that only a cone twist has.
// Adapted from btSequentialImpulseConstraintSolver (Bullet, zlib licence).
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include "engine/physics/island_solver.h"

namespace rf::detail {

namespace {

// Bullet's plain row update: the impulse that closes the row's velocity error,
// clamped to the row's limits. Returns its residual as Bullet measures it.
template <bool kUpperLimit>
inline btScalar SolveRow(btSolverBody& a, btSolverBody& b, btSolverConstraint& c) {
  btScalar delta = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
  const btScalar dv1 = c.m_contactNormal1.dot(a.internalGetDeltaLinearVelocity()) +
                       c.m_relpos1CrossNormal.dot(a.internalGetDeltaAngularVelocity());
  const btScalar dv2 = c.m_contactNormal2.dot(b.internalGetDeltaLinearVelocity()) +
                       c.m_relpos2CrossNormal.dot(b.internalGetDeltaAngularVelocity());
  delta -= dv1 * c.m_jacDiagABInv;
  delta -= dv2 * c.m_jacDiagABInv;
  const btScalar sum = btScalar(c.m_appliedImpulse) + delta;
  if (sum < c.m_lowerLimit) {
    delta = c.m_lowerLimit - c.m_appliedImpulse;
    c.m_appliedImpulse = c.m_lowerLimit;
  } else if (kUpperLimit && sum > c.m_upperLimit) {
    delta = c.m_upperLimit - c.m_appliedImpulse;
    c.m_appliedImpulse = c.m_upperLimit;
  } else {
    c.m_appliedImpulse = sum;
  }
  a.internalApplyImpulse(c.m_contactNormal1 * a.internalGetInvMass(), c.m_angularComponentA, delta);
  b.internalApplyImpulse(c.m_contactNormal2 * b.internalGetInvMass(), c.m_angularComponentB, delta);
  return delta * (1. / c.m_jacDiagABInv);
}

}  // namespace

btScalar IslandSolver::solveSingleIteration(int iteration, btCollisionObject** bodies,
                                            int numBodies, btPersistentManifold** manifolds,
                                            int numManifolds, btTypedConstraint** constraints,
                                            int numConstraints, const btContactSolverInfo& info,
                                            btIDebugDraw* debugDrawer) {
  // Shuffled or interleaved sweeps are Bullet's own business.
  if (info.m_solverMode &
      (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS))
    return btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info,
        debugDrawer);
  if (m_tmpSolverBodyPool.size() == 0) return 0.f;
  btSolverBody* pool = &m_tmpSolverBodyPool[0];
  btScalar worst = 0.f;
  auto keep = [&worst](btScalar residual) { worst = btMax(worst, residual * residual); };

  for (int j = 0; j < m_tmpSolverNonContactConstraintPool.size(); ++j) {
    btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
    if (iteration < c.m_overrideNumSolverIterations)
      keep(SolveRow<true>(pool[c.m_solverBodyIdA], pool[c.m_solverBodyIdB], c));
  }
  if (iteration >= info.m_numIterations) return worst;

  for (int j = 0; j < numConstraints; ++j) {
    btTypedConstraint& c = *constraints[j];
    if (!c.isEnabled() || c.getConstraintType() != CONETWIST_CONSTRAINT_TYPE) continue;
    int a = getOrInitSolverBody(c.getRigidBodyA(), info.m_timeStep);
    int b = getOrInitSolverBody(c.getRigidBodyB(), info.m_timeStep);
    c.solveConstraintObsolete(m_tmpSolverBodyPool[a], m_tmpSolverBodyPool[b], info.m_timeStep);
  }
  pool = &m_tmpSolverBodyPool[0];
  for (int j = 0; j < m_tmpSolverContactConstraintPool.size(); ++j) {
    btSolverConstraint& c = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
    keep(SolveRow<false>(pool[c.m_solverBodyIdA], pool[c.m_solverBodyIdB], c));
  }
  for (int j = 0; j < m_tmpSolverContactFrictionConstraintPool.size(); ++j) {
    btSolverConstraint& c =
        m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
    btScalar total = m_tmpSolverContactConstraintPool[c.m_frictionIndex].m_appliedImpulse;
    if (total > btScalar(0)) {
      c.m_lowerLimit = -(c.m_friction * total);
      c.m_upperLimit = c.m_friction * total;
      keep(SolveRow<true>(pool[c.m_solverBodyIdA], pool[c.m_solverBodyIdB], c));
    }
  }
  for (int j = 0; j < m_tmpSolverContactRollingFrictionConstraintPool.size(); ++j) {
    btSolverConstraint& c = m_tmpSolverContactRollingFrictionConstraintPool[j];
    btScalar total = m_tmpSolverContactConstraintPool[c.m_frictionIndex].m_appliedImpulse;
    if (total > btScalar(0)) {
      btScalar magnitude = c.m_friction * total;
      if (magnitude > c.m_friction) magnitude = c.m_friction;
      c.m_lowerLimit = -magnitude;
      c.m_upperLimit = magnitude;
      keep(SolveRow<true>(pool[c.m_solverBodyIdA], pool[c.m_solverBodyIdB], c));
    }
  }
  return worst;
}

}  // namespace rf::detail
