// The solver rows of an island's joints, made as Bullet's own set-up makes them,
// to the bit, save for how they are cleared: Bullet clears each 160-byte row on
// its own with a string store whose start-up costs more than the rest of the
// row's set-up; here a joint's rows are cleared in one block.
// Adapted from btSequentialImpulseConstraintSolver (Bullet, zlib licence).
#include <cstring>

#include "engine/physics/island_solver.h"

namespace rf::detail {

// Three passes: reset the joints, count their rows, then fill them. The count comes first so that
// the row pool is sized once, before pointers into it are handed out.
void IslandSolver::convertJoints(btTypedConstraint** constraints, int numConstraints,
                                 const btContactSolverInfo& info) {
  for (int i = 0; i < numConstraints; ++i) {
    constraints[i]->buildJacobian();
    constraints[i]->internalSetAppliedImpulse(0);
  }
  int totalRows = 0;
  // The entries start with whatever the pool last held, so both branches below must write them,
  // the disabled joint's included.
  m_tmpConstraintSizesPool.resizeNoInitialize(numConstraints);
  for (int i = 0; i < numConstraints; ++i) {
    btTypedConstraint::btConstraintInfo1& rows = m_tmpConstraintSizesPool[i];
    // Cleared for disabled joints too, which would otherwise go on reporting the force of an
    // earlier step.
    if (btJointFeedback* fb = constraints[i]->getJointFeedback()) {
      fb->m_appliedForceBodyA.setZero();
      fb->m_appliedTorqueBodyA.setZero();
      fb->m_appliedForceBodyB.setZero();
      fb->m_appliedTorqueBodyB.setZero();
    }
    if (constraints[i]->isEnabled()) {
      constraints[i]->getInfo1(&rows);
    } else {
      rows.m_numConstraintRows = 0;
      rows.nub = 0;
    }
    totalRows += rows.m_numConstraintRows;
  }
  // These rows hold old data until ConvertJoint clears them.
  m_tmpSolverNonContactConstraintPool.resizeNoInitialize(totalRows);
  // The first row of the current joint. Joints with 6, 0 and 3 rows start at 0, 6 and 6, in a pool
  // of 9.
  int row = 0;
  for (int i = 0; i < numConstraints; ++i) {
    const btTypedConstraint::btConstraintInfo1& rows = m_tmpConstraintSizesPool[i];
    // A joint without rows must be skipped: if it comes last, row equals the pool's size and
    // indexing there would run past the end.
    if (rows.m_numConstraintRows) {
      btTypedConstraint& c = *constraints[i];
      // Either call can grow the body pool and move it, so bodies are passed on as indices and
      // ConvertJoint takes references only after both calls.
      int a = getOrInitSolverBody(c.getRigidBodyA(), info.m_timeStep);
      int b = getOrInitSolverBody(c.getRigidBodyB(), info.m_timeStep);
      ConvertJoint(&m_tmpSolverNonContactConstraintPool[row], c, rows.m_numConstraintRows, a, b,
                   info);
    }
    row += rows.m_numConstraintRows;
  }
}

// Bullet's arithmetic, step for step and in its order, so that every row comes out the same.
void IslandSolver::ConvertJoint(btSolverConstraint* rows, btTypedConstraint& c, int count, int a,
                                int b, const btContactSolverInfo& info) {
  const btRigidBody& rbA = c.getRigidBodyA();
  const btRigidBody& rbB = c.getRigidBodyB();
  const btSolverBody& bodyA = m_tmpSolverBodyPool[a];
  const btSolverBody& bodyB = m_tmpSolverBodyPool[b];
  // A joint's own count, if above zero, replaces the island's. The largest is kept because the
  // solver loops that far: with 30 for a joint and 8 for the island, that joint's rows are swept
  // 30 times and contacts 8.
  int iterations = c.getOverrideNumSolverIterations() > 0 ? c.getOverrideNumSolverIterations()
                                                          : info.m_numIterations;
  if (iterations > m_maxOverrideNumSolverIterations) m_maxOverrideNumSolverIterations = iterations;

  // Must come before getInfo2, which may leave alone the entries a joint has no use for. Cleared
  // limits would hold every impulse at zero, so the loop then opens them.
  std::memset(static_cast<void*>(rows), 0, sizeof(btSolverConstraint) * count);
  for (int j = 0; j < count; ++j) {
    rows[j].m_lowerLimit = -SIMD_INFINITY;
    rows[j].m_upperLimit = SIMD_INFINITY;
    rows[j].m_solverBodyIdA = a;
    rows[j].m_solverBodyIdB = b;
    rows[j].m_overrideNumSolverIterations = iterations;
  }

  btTypedConstraint::btConstraintInfo2 info2;
  info2.fps = 1.f / info.m_timeStep;
  info2.erp = info.m_erp;
  // The pointers aim at the first row, and getInfo2 reaches the next ones by adding rowskip,
  // counted in scalars: 160 bytes with 4-byte scalars make a stride of 40.
  info2.m_J1linearAxis = rows->m_contactNormal1;
  info2.m_J1angularAxis = rows->m_relpos1CrossNormal;
  info2.m_J2linearAxis = rows->m_contactNormal2;
  info2.m_J2angularAxis = rows->m_relpos2CrossNormal;
  info2.rowskip = sizeof(btSolverConstraint) / sizeof(btScalar);
  info2.m_constraintError = &rows->m_rhs;
  // Only the first row gets the global value; the others stay at zero unless getInfo2 writes them.
  rows->m_cfm = info.m_globalCfm;
  info2.m_damping = info.m_damping;
  info2.cfm = &rows->m_cfm;
  info2.m_lowerLimit = &rows->m_lowerLimit;
  info2.m_upperLimit = &rows->m_upperLimit;
  info2.m_numIterations = info.m_numIterations;
  c.getInfo2(&info2);

  // A solver body with no original body stands for something fixed, and takes no external impulse.
  btVector3 forceA = bodyA.m_originalBody ? bodyA.m_externalForceImpulse : btVector3(0, 0, 0);
  btVector3 torqueA = bodyA.m_originalBody ? bodyA.m_externalTorqueImpulse : btVector3(0, 0, 0);
  btVector3 forceB = bodyB.m_originalBody ? bodyB.m_externalForceImpulse : btVector3(0, 0, 0);
  btVector3 torqueB = bodyB.m_originalBody ? bodyB.m_externalTorqueImpulse : btVector3(0, 0, 0);
  btScalar breaking = c.getBreakingImpulseThreshold();
  for (int j = 0; j < count; ++j) {
    btSolverConstraint& r = rows[j];
    // Caps the row at the breaking impulse: with a threshold of 5, open limits become -5 and 5,
    // while limits of -2 and 2 stay.
    if (r.m_upperLimit >= breaking) r.m_upperLimit = breaking;
    if (r.m_lowerLimit <= -breaking) r.m_lowerLimit = -breaking;
    r.m_originalContactPoint = &c;
    // The angular factor applies to how an impulse turns the body, but not to the effective mass
    // worked out below.
    r.m_angularComponentA =
        rbA.getInvInertiaTensorWorld() * r.m_relpos1CrossNormal * rbA.getAngularFactor();
    r.m_angularComponentB =
        rbB.getInvInertiaTensorWorld() * r.m_relpos2CrossNormal * rbB.getAngularFactor();

    btVector3 iMJlA = r.m_contactNormal1 * rbA.getInvMass();
    btVector3 iMJaA = rbA.getInvInertiaTensorWorld() * r.m_relpos1CrossNormal;
    btVector3 iMJlB = r.m_contactNormal2 * rbB.getInvMass();
    btVector3 iMJaB = rbB.getInvInertiaTensorWorld() * r.m_relpos2CrossNormal;
    btScalar sum = iMJlA.dot(r.m_contactNormal1);
    sum += iMJaA.dot(r.m_relpos1CrossNormal);
    sum += iMJlB.dot(r.m_contactNormal2);
    sum += iMJaB.dot(r.m_relpos2CrossNormal);
    btScalar fsum = btFabs(sum);
    // Two immovable sides give a sum of zero; the inverse is then 0 and the row does nothing,
    // instead of dividing by zero. A 2 kg body on a unit linear axis against a fixed one gives
    // 0.5, so 2.
    r.m_jacDiagABInv = fsum > SIMD_EPSILON ? btScalar(1) / sum : 0.f;

    btScalar vel1 = r.m_contactNormal1.dot(rbA.getLinearVelocity() + forceA) +
                    r.m_relpos1CrossNormal.dot(rbA.getAngularVelocity() + torqueA);
    btScalar vel2 = r.m_contactNormal2.dot(rbB.getLinearVelocity() + forceB) +
                    r.m_relpos2CrossNormal.dot(rbB.getAngularVelocity() + torqueB);
    btScalar relVel = vel1 + vel2;
    // m_rhs changes meaning here, from a target speed to an impulse, so it is read before it is
    // overwritten. With an error of 0.5, a relative speed of 0.2, damping 1 and inverse 2, the
    // result is 1.0 - 0.4 = 0.6.
    btScalar positionalError = r.m_rhs;  // from getInfo2
    btScalar velocityError = 0.f - relVel * info2.m_damping;
    btScalar penetrationImpulse = positionalError * r.m_jacDiagABInv;
    btScalar velocityImpulse = velocityError * r.m_jacDiagABInv;
    r.m_rhs = penetrationImpulse + velocityImpulse;
    r.m_appliedImpulse = 0.f;
  }
}

}  // namespace rf::detail
