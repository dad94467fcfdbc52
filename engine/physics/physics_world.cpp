/*
 * Ties the engine's physics components to a Bullet world. The Add functions give a component its
 * world pointer and, except for constant forces, a slot owned by Impl; the Remove functions undo
 * both. Changes of shape, joint or wheel mostly raise dirty flags, which Sync works off later,
 * while gravity, body state and teleports reach existing Bullet bodies at once. Ignored collider
 * pairs are cut in two places: before pairing for objects of a single shape, and per child shape
 * for compounds.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/force_math.h"
#include "engine/physics/pair_dispatcher.h"
#include "engine/physics/swept_world.h"
#include "engine/physics/world_internal.h"

namespace rf {

using namespace detail;

namespace {

// Child shapes of compounds carry their collider; IgnoreCollision pairs are cut here.
bool ShapePairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
  // Bullet calls this through a global function pointer that carries no context, so the world is
  // reached through the collider slot of the first shape.
  auto* ca = static_cast<const ColliderSlot*>(a->getUserPointer());
  auto* cb = static_cast<const ColliderSlot*>(b->getUserPointer());
  if (!ca || !cb || !ca->world) return true;
  return !ca->world->impl().Ignored(*ca->collider, *cb->collider);
}

// Objects of a single shape are filtered before Bullet pairs them at all.
struct OverlapFilter : btOverlapFilterCallback {
  explicit OverlapFilter(PhysicsWorld::Impl& impl) : impl(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // A custom filter replaces Bullet's own group and mask test, so it is repeated here. Each
    // side's mask must accept the other's group.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // One ignored collider must not cut off the others in the same compound, so the pair is let
    // through and ShapePairAllowed decides child by child.
    if (o0->getCollisionShape()->isCompound() || o1->getCollisionShape()->isCompound()) return true;
    ColliderSlot* c0 = ColliderOf(o0, -1);
    ColliderSlot* c1 = ColliderOf(o1, -1);
    return !(c0 && c1 && impl.Ignored(*c0->collider, *c1->collider));
  }
  PhysicsWorld::Impl& impl;
};

template <class T, class Slot>
Slot* FindSlot(std::vector<std::unique_ptr<Slot>>& slots, T* item, T* Slot::*member) {
  for (auto& s : slots)
    if (s.get()->*member == item) return s.get();
  return nullptr;
}

// The list owns its slots, so this destroys the slot; raw pointers to it must be dealt with by the
// caller.
template <class Slot>
void EraseSlot(std::vector<std::unique_ptr<Slot>>& slots, Slot* slot) {
  std::erase_if(slots, [slot](const std::unique_ptr<Slot>& s) { return s.get() == slot; });
}

}  // namespace

// A collider's own object carries the slot itself, while a body carries it on its shape, or on the
// child shape chosen by childIndex. An index out of range, such as -1 for a compound, gives null.
ColliderSlot* detail::ColliderOf(const btCollisionObject* obj, int childIndex) {
  if (!obj) return nullptr;
  const btCollisionShape* shape = obj->getCollisionShape();
  if (obj->getUserIndex() == kTagCollider) return static_cast<ColliderSlot*>(obj->getUserPointer());
  if (obj->getUserIndex() != kTagBody || !shape) return nullptr;
  if (shape->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<ColliderSlot*>(compound->getChildShape(childIndex)->getUserPointer());
  }
  return static_cast<ColliderSlot*>(shape->getUserPointer());
}

Pose WorldPose(const Transform& t) {
  // Same composition as Transform::position() and rotation(), in one walk.
  btVector3 p = bt::ToBt(t.localPosition());
  btQuaternion q = bt::ToBt(t.localRotation());
  for (const Transform* up = t.parent(); up; up = up->parent()) {
    btQuaternion r = bt::ToBt(up->localRotation());
    // Each ancestor scales, rotates and then moves the point: a local (1,0,0) under an unrotated
    // parent at (5,0,0) with scale 2 ends at (7,0,0). Scale affects the position alone and is not
    // part of the pose.
    p = bt::ToBt(up->localPosition()) + quatRotate(r, p * bt::ToBt(up->localScale()));
    q = r * q;
  }
  // Rounding builds up over a long chain of products, so the rotation is brought back to unit
  // length.
  return {p, q.normalized()};
}

// ---------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  // The Bullet world keeps raw pointers to the parts made here, so they must exist before it and
  // outlive it.
  config = std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>();
  dispatcher = std::make_unique<PairDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<IslandSolver>();
  world = std::make_unique<SweptWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                       config.get(), *this);
  filter = std::make_unique<OverlapFilter>(*this);
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  // Bullet now refreshes the boxes of active objects only, so code that moves a sleeping one must
  // update its box itself, as Teleport does.
  world->setForceUpdateAllAabbs(false);
  gCompoundChildShapePairCallback = &ShapePairAllowed;
  gCompoundCompoundChildShapePairCallback = &ShapePairAllowed;
}

PhysicsWorld::Impl::~Impl() {
  for (btSoftBody* s : softBodies) world->removeSoftBody(s);
  // Constraints refer to their bodies, so they go before the bodies do. Soft bodies are merely
  // taken out, as the world does not own them.
  for (auto& j : joints) RemoveConstraint(*j);
  for (auto& c : colliders) RemoveColliderObject(*c);
  for (auto& b : bodies) RemoveBodyFromWorld(*b);
}

// Gives out a copy so that listeners may be added or removed during a round of calls. A listener
// removed midway is still called from the copy and must live until the round ends. The buffer is
// borrowed from listenerScratch, and a nested call simply starts with an empty one.
std::vector<StepListener*> PhysicsWorld::Impl::TakeListeners() {
  std::vector<StepListener*> out = std::move(listenerScratch);
  out.assign(listeners.begin(), listeners.end());
  return out;
}

bool PhysicsWorld::Impl::Ignored(const Collider& a, const Collider& b) const {
  if (ignored.empty()) return false;
  uint64_t x = a.instanceId(), y = b.instanceId();
  // Pairs are stored with the smaller id first, so (7,3) and (3,7) both look up (3,7).
  // IgnoreCollision must build its key the same way.
  return ignored.count(x < y ? std::make_pair(x, y) : std::make_pair(y, x)) > 0;
}

// Drops the cached algorithms and contacts of the object's pairs, which may date from before a
// filter change. An object without a broadphase handle has no pairs to clean, and null is
// accepted.
void PhysicsWorld::Impl::ForgetPairs(btCollisionObject* obj) {
  PairsChanged();
  if (obj && obj->getBroadphaseHandle())
    world->getPairCache()->cleanProxyFromPairs(obj->getBroadphaseHandle(), dispatcher.get());
}

void PhysicsWorld::Impl::ApplySolverSettings(const PhysicsSettings& s) {
  btContactSolverInfo& info = world->getSolverInfo();
  info.m_numIterations = s.solverIterations;
  // Islands one by one, so that a hit in one does not cost every other the full count.
  info.m_minimumSolverBatchSize = 1;
  detail::IslandSolving solving;
  solving.liveIterations = s.solverIterations;
  // Calm islands never get more iterations than live ones: settings of 6 live and 10 calm give 6
  // for both.
  solving.calmIterations = std::min(s.calmSolverIterations, s.solverIterations);
  solving.liveSpeed = s.calmSpeed;
  solver->setSolving(solving);
}

void PhysicsWorld::Impl::ApplyBodyState(BodySlot& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  float dt = owner.lastStep();
  // The conversion from drag depends on the step length, so the damping fits the step that
  // lastStep() reports.
  body.setDamping(BulletDampingForDrag(rb.drag(), dt), BulletDampingForDrag(rb.angularDrag(), dt));
  int flags = body.getFlags();
  if (rb.useGravity()) {
    body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(bt::ToBt(owner.gravity()));
  } else {
    // Zero gravity alone would not last: without this flag Bullet gives the body the world's
    // gravity again when it is added or the world's gravity is set.
    body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  int c = rb.constraints();
  // A frozen axis gets factor 0 and a free one 1, so FreezePositionY alone makes the linear factor
  // (1,0,1).
  auto axis = [c](int bit) { return (c & bit) ? 0.0f : 1.0f; };
  body.setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX),
                                 axis(RigidbodyConstraints::FreezePositionY),
                                 axis(RigidbodyConstraints::FreezePositionZ)));
  body.setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                  axis(RigidbodyConstraints::FreezeRotationY),
                                  axis(RigidbodyConstraints::FreezeRotationZ)));
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : settings_(std::move(settings)), impl_(std::make_unique<Impl>(*this)) {
  impl_->world->setGravity(bt::ToBt(settings_.gravity));
  impl_->world->getWorldInfo().m_gravity = bt::ToBt(settings_.gravity);
  impl_->ApplySolverSettings(settings_);
  setSoftBodySettings(softSettings_);
  if (!Engine::HasCurrent()) return;
  lastDt_ = engine().time().fixedDeltaTime;
  // Components that came before the world join it now, in creation order.
  for (GameObject* go : engine().LiveObjects(false))
    for (auto& c : go->components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b || !b->isActiveAndEnabled()) continue;
      // A component may match more than one of these tests, and each Add returns at once for one
      // that is already in this world.
      if (auto* col = dynamic_cast<Collider*>(b)) AddCollider(*col);
      if (auto* rb = dynamic_cast<Rigidbody*>(b)) AddBody(*rb);
      if (auto* j = dynamic_cast<Joint*>(b)) AddJoint(*j);
      if (auto* w = dynamic_cast<WheelCollider*>(b)) AddWheel(*w);
      if (auto* f = dynamic_cast<ConstantForce*>(b)) AddConstantForce(*f);
    }
}

PhysicsWorld::~PhysicsWorld() {
  // Components can outlive the world. Their pointers are cleared here while the slots still exist,
  // because impl_ is destroyed after this body has run.
  for (auto& c : impl_->colliders) c->collider->world_ = nullptr, c->collider->slot_ = nullptr;
  for (auto& b : impl_->bodies) b->rb->world_ = nullptr, b->rb->slot_ = nullptr;
  for (auto& j : impl_->joints) j->joint->world_ = nullptr, j->joint->slot_ = nullptr;
  for (auto& w : impl_->wheels) w->wheel->world_ = nullptr, w->wheel->slot_ = nullptr;
  for (ConstantForce* f : impl_->constantForces) f->world_ = nullptr;
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& s) {
  settings_ = s;
  setGravity(s.gravity);
  impl_->ApplySolverSettings(s);
  if (Engine::HasCurrent()) engine().time().fixedDeltaTime = s.fixedTimestep;
  // Bodies are only marked here and wait for the next sync, unlike the solver settings above.
  for (auto& b : impl_->bodies) b->dirty = true;
  impl_->topologyDirty = true;
}

void PhysicsWorld::setGravity(Vector3 g) {
  // A vector with NaN or infinity is ignored and the old gravity stays.
  if (!g.finite()) return;
  settings_.gravity = g;
  impl_->world->setGravity(bt::ToBt(g));
  impl_->world->getWorldInfo().m_gravity = bt::ToBt(g);  // soft bodies read only this
  for (auto& b : impl_->bodies)
    if (b->body) {
      // Bullet's setGravity passes over sleeping bodies, so each body gets the new value here and
      // is then woken; otherwise a resting body would stay where it is.
      impl_->ApplyBodyState(*b);
      b->body->activate(true);
    }
}

void PhysicsWorld::AddStepListener(StepListener& l) {
  if (std::find(impl_->listeners.begin(), impl_->listeners.end(), &l) == impl_->listeners.end())
    impl_->listeners.push_back(&l);
}

void PhysicsWorld::RemoveStepListener(StepListener& l) { std::erase(impl_->listeners, &l); }

void PhysicsWorld::BeginFrame() {
  std::vector<StepListener*> listeners = impl_->TakeListeners();
  for (StepListener* l : listeners) l->OnFrameBegin();
  // Returns the buffer so that the next round can reuse its memory.
  impl_->listenerScratch = std::move(listeners);
}

void PhysicsWorld::Sync() {
  // Topology goes first because joints and wheels refer to the bodies it settles.
  impl_->SyncTopology();
  impl_->SyncJoints();
  impl_->SyncWheels();
}

void PhysicsWorld::OnDestroyObject(GameObject&) {
  // Components leave through OnDisable, which runs right after this.
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.world_ == this) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &c;
  slot->world = this;
  // One counter serves the slots of colliders, bodies, joints and wheels, so the numbers rise in
  // order of registration across all four.
  slot->seq = impl_->nextSeq++;
  slot->lastPose.setIdentity();
  c.world_ = this;
  c.slot_ = slot.get();
  impl_->colliders.push_back(std::move(slot));
  impl_->topologyDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.world_ != this) return;
  ColliderSlot* slot = c.slot_;
  impl_->PairsChanged();
  impl_->objectCollidersDirty = true;
  // The pair records are keyed by this number, so they are cleared while the slot is still at
  // hand.
  impl_->collisionPairs.Forget(slot->seq);
  impl_->triggerPairs.Forget(slot->seq);
  impl_->RemoveColliderObject(*slot);
  // Only a solid collider is part of its body's shape; for a trigger no body has to be rebuilt.
  BodySlot* body = slot->body && !slot->trigger ? slot->body : nullptr;
  slot->body = nullptr;
  if (body) {
    // The body's shape still holds this collider's: rebuild it before the shape goes.
    std::erase(body->solids, slot);
    slot->collider = nullptr;
  }
  // Moving the slot out of the list instead of erasing it keeps its shape alive until RebuildBody
  // has made the body's shape without it. The slot is freed when this function returns, and the
  // null left in the list is erased below.
  std::unique_ptr<ColliderSlot> keep;
  for (auto& s : impl_->colliders)
    if (s.get() == slot) keep = std::move(s);
  std::erase(impl_->colliders, nullptr);
  if (body) impl_->RebuildBody(*body);
  c.world_ = nullptr;
  c.slot_ = nullptr;
  impl_->topologyDirty = true;
}

void PhysicsWorld::ColliderChanged(Collider& c) {
  if (c.world_ != this) return;
  c.slot_->dirty = true;
  impl_->topologyDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.world_ == this) return;
  auto slot = std::make_unique<BodySlot>();
  slot->rb = &rb;
  slot->transform = &rb.transform();
  slot->seq = impl_->nextSeq++;
  slot->com.setIdentity();
  slot->comInverse.setIdentity();
  rb.world_ = this;
  rb.slot_ = slot.get();
  if (rb.pending_.any) impl_->pendingForces = true;  // added while it was outside
  impl_->bodies.push_back(std::move(slot));
  impl_->topologyDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  if (rb.world_ != this) return;
  BodySlot* slot = rb.slot_;
  impl_->PairsChanged();
  if (slot->body) {
    // The Bullet body goes away with the slot, so its motion is saved on the component first.
    rb.velocity_ = bt::FromBt(slot->body->getLinearVelocity());
    rb.angularVelocity_ = bt::FromBt(slot->body->getAngularVelocity());
  }
  // A joint at either end loses its constraint before the body leaves the world. Its slot stays
  // and is marked dirty, so the next sync can look at it again.
  for (auto& j : impl_->joints)
    if (j->self == slot || j->other == slot) {
      impl_->RemoveConstraint(*j);
      j->self = j->other = nullptr;
      j->dirty = true;
    }
  for (auto& w : impl_->wheels)
    if (w->body == slot) w->body = nullptr;
  impl_->RemoveBodyFromWorld(*slot);
  for (auto& c : impl_->colliders)
    if (c->body == slot) {
      // Solids lose the body's shape with it; they come back on their own next sync.
      if (!c->trigger) c->shape.reset();
      c->body = nullptr;
      c->dirty = true;
    }
  // The joints, wheels and colliders have let go of the slot by now, so it can be destroyed.
  EraseSlot(impl_->bodies, slot);
  std::erase(impl_->writeOrder, slot);
  rb.world_ = nullptr;
  rb.slot_ = nullptr;
  impl_->topologyDirty = true;
  impl_->jointsDirty = true;
  impl_->wheelsDirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
  if (rb.world_ != this) return;
  impl_->PairsChanged();  // its kinematic flag may have changed
  rb.slot_->dirty = true;
  impl_->topologyDirty = true;
}

// Applies damping, gravity and frozen axes at once and wakes the body, whereas BodyChanged leaves
// its work to the next sync. Without a Bullet body there is nothing to update yet.
void PhysicsWorld::BodyStateChanged(Rigidbody& rb) {
  if (rb.world_ != this || !rb.slot_->body) return;
  impl_->ApplyBodyState(*rb.slot_);
  rb.slot_->body->activate(true);
}

void PhysicsWorld::ForcesAdded() { impl_->pendingForces = true; }

void PhysicsWorld::Teleport(Rigidbody& rb) {
  if (rb.world_ != this || !rb.slot_->body) return;
  BodySlot& b = *rb.slot_;
  Pose pose = WorldPose(rb.transform());
  // Bullet places a body by its centre of mass: an unrotated object at (1,0,0) with its centre at
  // (0,0.5,0) puts the body at (1,0.5,0).
  btTransform bodyPose = pose.ToTransform() * b.com;
  b.body->setWorldTransform(bodyPose);
  // The interpolation pose moves along, or Bullet would blend from the old place to the new one.
  b.body->setInterpolationWorldTransform(bodyPose);
  if (b.inWorld) impl_->world->updateSingleAabb(b.body.get());
  // Both records take the new pose so that they agree with the body just moved; the local pose
  // written earlier no longer holds.
  b.written = b.actual = pose;
  b.writtenLocalKnown = false;
  b.body->activate(true);
}

void PhysicsWorld::AddJoint(Joint& j) {
  if (j.world_ == this) return;
  auto slot = std::make_unique<JointSlot>();
  slot->joint = &j;
  slot->seq = impl_->nextSeq++;
  j.world_ = this;
  j.slot_ = slot.get();
  impl_->joints.push_back(std::move(slot));
  impl_->jointsDirty = true;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
  if (j.world_ != this) return;
  JointSlot* slot = j.slot_;
  // The constraint must leave the Bullet world before its slot is destroyed.
  impl_->RemoveConstraint(*slot);
  EraseSlot(impl_->joints, slot);
  j.world_ = nullptr;
  j.slot_ = nullptr;
}

void PhysicsWorld::JointChanged(Joint& j) {
  if (j.world_ != this) return;
  j.slot_->dirty = true;
  impl_->jointsDirty = true;
}

void PhysicsWorld::AddWheel(WheelCollider& w) {
  if (w.world_ == this) return;
  auto slot = std::make_unique<WheelSlot>();
  slot->wheel = &w;
  slot->seq = impl_->nextSeq++;
  w.world_ = this;
  w.slot_ = slot.get();
  impl_->wheels.push_back(std::move(slot));
  impl_->wheelsDirty = true;
}

void PhysicsWorld::RemoveWheel(WheelCollider& w) {
  if (w.world_ != this) return;
  EraseSlot(impl_->wheels, w.slot_);
  w.world_ = nullptr;
  w.slot_ = nullptr;
}

void PhysicsWorld::WheelChanged(WheelCollider& w) {
  // Wheels are not marked one by one; a single flag covers them all.
  if (w.world_ == this) impl_->wheelsDirty = true;
}

void PhysicsWorld::AddConstantForce(ConstantForce& f) {
  if (f.world_ == this) return;
  f.world_ = this;
  // The list holds a plain pointer and no slot, so a force must be removed before it is destroyed.
  impl_->constantForces.push_back(&f);
}

void PhysicsWorld::RemoveConstantForce(ConstantForce& f) {
  if (f.world_ != this) return;
  std::erase(impl_->constantForces, &f);
  f.world_ = nullptr;
}

void PhysicsWorld::ScaleChanged(GameObject& root) {
  // Shapes are built with the world scale, so a new scale on root makes those of its descendants
  // out of date.
  for (auto& c : impl_->colliders)
    if (c->collider->transform().IsChildOf(root.transform())) c->dirty = true;
  for (auto& b : impl_->bodies)
    if (b->rb->transform().IsChildOf(root.transform())) b->dirty = true;
  impl_->topologyDirty = true;
  impl_->wheelsDirty = true;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  uint64_t x = a.instanceId(), y = b.instanceId();
  auto key = x < y ? std::make_pair(x, y) : std::make_pair(y, x);
  if (ignore)
    impl_->ignored.insert(key);
  else
    impl_->ignored.erase(key);
  // Brings pending changes into Bullet first, so that the objects looked up below are the current
  // ones. A collider outside this world is skipped, but the pair stays recorded by id.
  Sync();
  for (Collider* c : {&a, &b}) {
    ColliderSlot* s = c->world_ == this ? c->slot_ : nullptr;
    if (!s) continue;
    // A collider's contacts belong to its own object if it has one, otherwise to the body that
    // carries it.
    impl_->ForgetPairs(s->object ? s->object.get() : s->body ? s->body->body.get() : nullptr);
  }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return impl_->Ignored(a, b);
}

btRigidBody* PhysicsWorld::BulletBody(const Rigidbody& rb) const {
  // Gives null for a body in another world and for one whose Bullet body has not been made yet.
  return rb.world_ == this && rb.slot_ ? rb.slot_->body.get() : nullptr;
}

void PhysicsWorld::AddSoftBody(btSoftBody& body) {
  auto& list = impl_->softBodies;
  if (std::find(list.begin(), list.end(), &body) != list.end()) return;
  // The world borrows the soft body, so the caller must keep it alive until it is removed or the
  // world is gone.
  list.push_back(&body);
  impl_->world->addSoftBody(&body, kSoft, MaskFor(kSoft));
}

void PhysicsWorld::RemoveSoftBody(btSoftBody& body) {
  auto& list = impl_->softBodies;
  if (std::find(list.begin(), list.end(), &body) == list.end()) return;
  std::erase(list, &body);
  impl_->world->removeSoftBody(&body);
}

btSoftBodyWorldInfo& PhysicsWorld::softBodyWorldInfo() { return impl_->world->getWorldInfo(); }
size_t PhysicsWorld::softBodyCount() const { return impl_->softBodies.size(); }

void PhysicsWorld::setSoftBodySettings(const SoftBodySettings& s) {
  softSettings_ = s;
  btSoftBodyWorldInfo& info = impl_->world->getWorldInfo();
  info.air_density = s.airDensity;
  info.m_sparsesdf.setDefaultVoxelsz(s.contactCellSize);
  // The field caches distances in cells of the old size, so they are thrown away after the size
  // changes.
  info.m_sparsesdf.Reset();
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return *impl_->world; }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

}  // namespace rf
