// The physics world's inside: the Bullet objects and what each component owns
// in them. Only the physics library includes this.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace rf {

class ConstantForce;

namespace detail {

// What a Bullet collision object stands for.
enum ObjectTag : int { kTagBody = 1, kTagCollider = 2 };

// Collision groups: which kinds of objects meet in the broadphase at all.
enum Group : int {
  kStatic = 1 << 0,
  kDynamic = 1 << 1,
  kKinematic = 1 << 2,
  kStaticTrigger = 1 << 3,
  kBodyTrigger = 1 << 4,
};
int MaskFor(int group);

struct BodySlot;

// A rigid pose as position and quaternion: the hot paths read and write these
// every step, and Bullet's matrix form would convert back and forth.
struct Pose {
  btVector3 position{0, 0, 0};
  btQuaternion rotation = btQuaternion::getIdentity();
  btTransform ToTransform() const { return btTransform(rotation, position); }
};
inline Pose PoseOf(const btTransform& t) { return {t.getOrigin(), t.getRotation()}; }

struct ColliderSlot {
  Collider* collider = nullptr;
  PhysicsWorld* world = nullptr;
  uint64_t seq = 0;
  std::unique_ptr<btCollisionShape> shape;
  BodySlot* body = nullptr;                   // the attached body, solid or trigger
  bool trigger = false;                       // as last built
  std::unique_ptr<btCollisionObject> object;  // own object: static colliders and triggers
  int group = 0;
  btTransform lastPose;  // own object's pose as last set
  int childIndex = -1;   // in the body's compound; -1: the body's only shape
  bool dirty = true;     // shape or kind changed
};

struct BodySlot {
  Rigidbody* rb = nullptr;
  uint64_t seq = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  btTransform com;  // centre-of-mass frame in the object's (unscaled) frame
  std::vector<ColliderSlot*> solids;
  int depth = 0;
  Pose written;                    // the object's world pose after the last write-back
  Pose actual;                     // the object's world pose as read at the start of this step
  btVector3 scale{1, 1, 1};        // the object's lossy scale when the body was built
  BodySlot* parentBody = nullptr;  // the body on the object's parent, if any
  bool hasWritten = false;
  Vector3 velocityBefore;
  bool dirty = true;
  bool inWorld = false;
  bool wasKinematic = false;
  int group = 0;
};

struct JointSlot {
  Joint* joint = nullptr;
  uint64_t seq = 0;
  std::unique_ptr<btTypedConstraint> constraint;
  btJointFeedback feedback;
  BodySlot* self = nullptr;
  BodySlot* other = nullptr;
  bool dirty = true;
  bool broken = false;
  bool warned = false;
  float lastForce = 0;  // force-driven joints: magnitude applied in the last step (N)
  btTransform frameSelf =
      btTransform::getIdentity();  // the joint frame in its body's centre-of-mass space
};

struct WheelSlot {
  WheelCollider* wheel = nullptr;
  uint64_t seq = 0;
  BodySlot* body = nullptr;  // the body the wheel pushes
  float omega = 0;           // spin, rad/s
  float spin = 0;            // accumulated turn about the axle, radians
  float compression = 0;     // metres of travel used
  bool grounded = false;
  Vector3 centre;  // world
};

// Pending messages, gathered first so that handlers may change the world safely.
struct PendingCollision {
  Ref<Collider> self, other;
  Collision data;
};
struct PendingTrigger {
  Ref<Collider> self, other;
  bool enter = true;
};
struct PendingBreak {
  Ref<Joint> joint;
  float force = 0;
};

// The collider a contact point or ray hit on a Bullet object stands for.
ColliderSlot* ColliderOf(const btCollisionObject* obj, int childIndex);

}  // namespace detail

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<std::unique_ptr<detail::ColliderSlot>> colliders;  // creation order
  std::vector<std::unique_ptr<detail::BodySlot>> bodies;         // creation order
  std::vector<detail::BodySlot*> writeOrder;                     // parents first
  std::vector<std::unique_ptr<detail::JointSlot>> joints;
  std::vector<std::unique_ptr<detail::WheelSlot>> wheels;
  std::vector<ConstantForce*> constantForces;
  std::vector<StepListener*> listeners;
  std::set<std::pair<uint64_t, uint64_t>> ignored;  // collider instance ids, smaller first
  ContactTracker collisionPairs, triggerPairs;
  std::vector<PairKey> scratchKeys, scratchTriggerKeys;  // reused every step
  uint64_t nextSeq = 1;
  bool topologyDirty = true;  // colliders or bodies came, went or changed
  bool jointsDirty = true;
  bool wheelsDirty = true;

  bool Ignored(const Collider& a, const Collider& b) const;
  // Removes the pairs Bullet has cached for this object, so a changed filter takes effect.
  void ForgetPairs(btCollisionObject* obj);

  // world_sync.cpp
  void SyncTopology();
  void AttachColliders();
  void RebuildBody(detail::BodySlot& b);
  // Drag, gravity and freezes, which need no rebuild.
  void ApplyBodyState(detail::BodySlot& b);
  void RebuildColliderObject(detail::ColliderSlot& c);
  void RemoveBodyFromWorld(detail::BodySlot& b);
  void RemoveColliderObject(detail::ColliderSlot& c);
  void SyncJoints();
  void RebuildJoint(detail::JointSlot& j);
  void RemoveConstraint(detail::JointSlot& j);
  void SyncWheels();
  void ComputeWriteOrder();
  detail::BodySlot* BodyAbove(const Transform& t) const;

  // world_step.cpp
  void MoveStaticAndKinematic();
  void ApplyPendingForces(float dt);
  void DriveJoints(float dt);
  void DriveWheels(float dt);
  void WriteBack();
  void CheckJointBreaks(std::vector<detail::PendingBreak>& out);
  void GatherContacts(std::vector<detail::PendingCollision>& collisions,
                      std::vector<detail::PendingTrigger>& triggers);
};

// World pose of an object's transform, read in one walk up the chain.
detail::Pose WorldPose(const Transform& t);
inline btTransform WorldPoseOf(const Transform& t) { return WorldPose(t).ToTransform(); }
// World pose of a collider's shape frame (its object's pose moved by the centre offset).
btTransform ShapePoseOf(const Collider& c);

}  // namespace rf
