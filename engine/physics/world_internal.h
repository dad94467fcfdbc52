// The physics world's inside: the Bullet objects and what each component owns
// in them. Only the physics library includes this.
#pragma once

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/island_solver.h"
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
  kSoft = 1 << 5,  // soft bodies: they meet solids only, and queries pass them by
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

// The inputs an object's world pose was last worked out from, and that pose: a
// body at rest gives the same bits step after step, and the same bits give the
// same pose.
struct PoseMemo {
  bool valid = false;
  bool child = false;  // worked out from the parent body's pose, not the root's own
  Vector3 localPosition;
  Quaternion localRotation;
  Pose parent;
  btVector3 parentScale{1, 1, 1};
  Pose pose;
};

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
  // What lastPose was last checked against: the object's world pose and the
  // shape's origin. The same bits need no check.
  bool seenKnown = false;
  Pose seenPose;
  btVector3 seenOrigin{0, 0, 0};
  int childIndex = -1;  // in the body's compound; -1: the body's only shape
  bool dirty = true;    // shape or kind changed
};

// Laid out for the per-step passes: what they all read comes first.
struct alignas(64) BodySlot {
  Rigidbody* rb = nullptr;
  Transform* transform = nullptr;  // rb's, which never changes
  std::unique_ptr<btRigidBody> body;
  BodySlot* parentBody = nullptr;  // the body on the object's parent, if any
  bool inWorld = false;
  bool wasKinematic = false;
  bool dirty = true;
  bool hasWritten = false;
  int group = 0;
  Vector3 velocityBefore;
  Pose written;              // the object's world pose after the last write-back
  Pose actual;               // the object's world pose as read at the start of this step
  btVector3 scale{1, 1, 1};  // the object's lossy scale when the body was built
  PoseMemo poseMemo;         // for `actual`
  // The transform's local pose as the last write-back left it: while it reads
  // the same, the object is where `written` says.
  bool writtenLocalKnown = false;
  bool untouched = false;  // this step: as written back, and so is every body above
  Vector3 writtenLocalPosition;
  Quaternion writtenLocalRotation;
  // A top body under one plain root object (a rig's): that object's local pose
  // and scale at the write-back.
  bool plainParentKnown = false;
  Vector3 plainParentPosition, plainParentScale;
  Quaternion plainParentRotation;
  btTransform comInverse;  // com.inverse(), kept for the write-back
  btTransform com;         // centre-of-mass frame in the object's (unscaled) frame
  uint64_t seq = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::vector<ColliderSlot*> solids;
  int depth = 0;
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

// One step's messages and the lists that gather them, kept from step to step so
// that a steady step allocates nothing. Only the first `collisionCount`
// collisions are this step's; the ones after keep their contact lists' room.
struct StepMessages {
  std::vector<PendingCollision> collisions;
  size_t collisionCount = 0;
  std::vector<PendingTrigger> triggers;
  std::vector<PendingBreak> breaks;
  std::vector<ColliderSlot*> sideA, sideB;  // per pair that began touching
  std::vector<Ref<Behaviour>> receivers;
  std::vector<ConstantForce*> constantForces;

  // The next collision to fill, emptied.
  PendingCollision& AddCollision();
  // Lets go of this step's colliders and behaviours, keeping the room.
  void Clear();
};

// The collider a contact point or ray hit on a Bullet object stands for.
ColliderSlot* ColliderOf(const btCollisionObject* obj, int childIndex);

// What a pair of colliders is, for the meaning of its contact points.
struct PairFacts {
  bool valid = false;       // two different live colliders
  bool trigger = false;     // either is a trigger
  bool anyBody = false;     // either is on a body
  bool anyDynamic = false;  // either is on a dynamic body
};

// A manifold's pair of colliders, kept from step to step while nothing about
// colliders or bodies changed: finding them walks several Bullet objects, and
// resting pairs keep their manifolds for many steps.
struct ManifoldMemo {
  const btCollisionObject* body0 = nullptr;
  const btCollisionObject* body1 = nullptr;
  uint64_t epoch = 0;                    // the world's pairsEpoch when filled
  uint64_t touchVersion = ~uint64_t(0);  // the tracker's version wasTouching was read at
  PairKey key;
  PairFacts facts;      // not valid when a side has no collider
  bool single = false;  // two single shapes: one pair for every point
  bool wasTouching = false;
};

}  // namespace detail

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<detail::IslandSolver> solver;
  std::unique_ptr<btSoftRigidDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<std::unique_ptr<detail::ColliderSlot>> colliders;  // creation order
  std::vector<detail::ColliderSlot*> objectColliders;            // those with their own object
  bool objectCollidersDirty = true;
  std::vector<std::unique_ptr<detail::BodySlot>> bodies;  // creation order
  std::vector<detail::BodySlot*> writeOrder;              // parents first
  std::vector<std::unique_ptr<detail::JointSlot>> joints;
  std::vector<std::unique_ptr<detail::WheelSlot>> wheels;
  std::vector<ConstantForce*> constantForces;
  std::vector<StepListener*> listeners;
  std::vector<btSoftBody*> softBodies;  // in the order they came
  uint64_t contactFieldEpoch = 0;       // pairsEpoch the soft contacts' distance fields are of
  std::vector<StepListener*> listenerScratch;       // reused by TakeListeners
  std::set<std::pair<uint64_t, uint64_t>> ignored;  // collider instance ids, smaller first
  ContactTracker collisionPairs, triggerPairs;
  std::vector<PairKey> scratchKeys, scratchTriggerKeys;  // reused every step
  std::vector<detail::ManifoldMemo> manifoldMemo;        // by manifold index
  detail::StepMessages messages;                         // lent to each step while it runs
  uint64_t pairsEpoch = 1;  // moves on whenever colliders or bodies change in Bullet
  uint64_t nextSeq = 1;
  bool topologyDirty = true;  // colliders or bodies came, went or changed
  bool pendingForces = true;  // some body may have forces waiting
  bool jointsDirty = true;
  bool wheelsDirty = true;

  // The listeners as they are now, in a reused vector: they may come and go while
  // they are called. Give the vector back to listenerScratch when done.
  std::vector<StepListener*> TakeListeners();
  // Colliders, bodies or their Bullet objects changed: the manifold memos are stale.
  void PairsChanged() { ++pairsEpoch; }
  bool Ignored(const Collider& a, const Collider& b) const;
  // Removes the pairs Bullet has cached for this object, so a changed filter takes effect.
  void ForgetPairs(btCollisionObject* obj);

  // world_sync.cpp
  void SyncTopology();
  void AttachColliders();
  void RebuildBody(detail::BodySlot& b);
  // Drag, gravity and freezes, which need no rebuild.
  void ApplyBodyState(detail::BodySlot& b);
  void ApplySolverSettings(const PhysicsSettings& s);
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
  // Soft contacts sample each solid's shape into a cache keyed by the shape's
  // address: after shapes were rebuilt, an address may stand for another shape.
  void RefreshSoftContacts();
  void MoveStaticAndKinematic();
  void MarkUntouched();
  void ApplyPendingForces(float dt);
  void DriveJoints(float dt);
  void DriveWheels(float dt);
  void WriteBack();
  void CheckJointBreaks(std::vector<detail::PendingBreak>& out);

  // world_contacts.cpp
  void GatherContacts(detail::StepMessages& out);
  // The collider pairs touching after this step, unsorted, with repeats.
  void GatherTouching(std::vector<PairKey>& keys, std::vector<PairKey>& triggerKeys);
};

// World pose of an object's transform, read in one walk up the chain.
detail::Pose WorldPose(const Transform& t);
inline btTransform WorldPoseOf(const Transform& t) { return WorldPose(t).ToTransform(); }
// World pose of a collider's shape frame (its object's pose moved by the centre offset).
btTransform ShapePoseOf(const Collider& c);

}  // namespace rf
