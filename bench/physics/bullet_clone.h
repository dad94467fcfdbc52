// The same bodies, shapes and joints as a ragfling world, built directly in a
// bare Bullet world: what the benchmarks compare our layer against.
#pragma once

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace rf::bench {

class RawWorld {
 public:
  // Copies every rigid object and constraint of `source` as it is now. Shapes are
  // shared. With `softBodies` the copy is a soft-rigid world (soft bodies are not
  // copied: add them with AddSoftBall).
  explicit RawWorld(btDiscreteDynamicsWorld& source, bool softBodies = false);
  ~RawWorld();
  void Step(float dt);
  // A jelly ball made with Bullet's soft-body helpers the way `source` was made
  // (at rest as a ball of `radii` about `restPose`), then set to its state now.
  void AddSoftBall(const btSoftBody& source, const btTransform& restPose, btVector3 radii);
  // Wakes every body held by a joint (the ragdolls), as the other world's game code does.
  void WakeRagdolls();
  btDiscreteDynamicsWorld& world() { return *world_; }

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  btSoftRigidDynamicsWorld* soft_ = nullptr;  // world_, when it has soft bodies
  std::vector<std::unique_ptr<btSoftBody>> softBodies_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
  std::vector<btRigidBody*> jointed_;
};

}  // namespace rf::bench
