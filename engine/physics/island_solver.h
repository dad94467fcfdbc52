// The sequential-impulse solver, set per island by what happens in it. Where
// something strikes a surface, the full iterations and Bullet's soft joint error
// correction let the hit's impulse carry through a ragdoll's joints into the
// contact, as breaking parts needs. Anywhere else (resting, dragged, flying),
// fewer iterations with stiffer correction of the joints' linear axes hold them
// as tight.
#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace rf::detail {

struct IslandSolving {
  int impactIterations = 20;    // an island with a contact closing at impactSpeed or more
  int calmIterations = 8;       // any other island
  float impactSpeed = 1.0f;     // m/s along the contact normal
  float impactJointErp = 0.2f;  // share of a joint's linear error corrected a step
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

 private:
  bool Strikes(btPersistentManifold** manifolds, int numManifolds) const;

  IslandSolving solving_;
};

}  // namespace rf::detail
