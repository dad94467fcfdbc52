// The same bodies, shapes and joints as a ragfling world, built directly in a
// bare Bullet world: what the benchmarks compare our layer against.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace rf::bench {

class RawWorld {
 public:
  // Copies every object and constraint of `source` as it is now. Shapes are shared.
  explicit RawWorld(btDiscreteDynamicsWorld& source);
  ~RawWorld();
  void Step(float dt) { world_->stepSimulation(dt, 0, dt); }
  // Wakes every body held by a joint (the ragdolls), as the other world's game code does.
  void WakeRagdolls();
  btDiscreteDynamicsWorld& world() { return *world_; }

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
  std::vector<btRigidBody*> jointed_;
};

}  // namespace rf::bench
