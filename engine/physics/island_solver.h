// The sequential-impulse solver, set per island by what happens in it. Where a
// body moves or a contact closes at liveSpeed or more (a drag, a fling, a fall,
// a hit), the full iterations and Bullet's soft joint error correction: a hit's
// impulse then carries through a ragdoll's joints into the contact, as breaking
// parts needs. A calm island (resting, or nearly) takes fewer iterations with
// stiffer correction of the joints' linear axes, which hold them as tight.
#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace rf::detail {

struct IslandSolving {
  int liveIterations = 20;
  int calmIterations = 8;
  float liveSpeed = 0.75f;    // m/s
  float liveJointErp = 0.2f;  // share of a joint's linear error corrected a step
  float calmJointErp = 0.8f;
};

class IslandSolver : public btSequentialImpulseConstraintSolver {
 public:
  void setSolving(const IslandSolving& s) { solving_ = s; }
  const IslandSolving& solving() const { return solving_; }

  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                      int numManifolds, btTypedConstraint** constraints, int numConstraints,
                      const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                      btDispatcher* dispatcher) override;

 protected:
  // Bullet's joint rows, cleared more cheaply (joint_rows.cpp).
  void convertJoints(btTypedConstraint** constraints, int numConstraints,
                     const btContactSolverInfo& info) override;
  // Bullet's sweep with the row update inline (island_sweep.cpp).
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds,
                                btTypedConstraint** constraints, int numConstraints,
                                const btContactSolverInfo& info,
                                btIDebugDraw* debugDrawer) override;

 private:
  void ConvertJoint(btSolverConstraint* rows, btTypedConstraint& c, int count, int a, int b,
                    const btContactSolverInfo& info);
  bool Moves(btCollisionObject** bodies, int numBodies) const;
  bool Strikes(btPersistentManifold** manifolds, int numManifolds) const;

  IslandSolving solving_;
};

}  // namespace rf::detail
