// Bringing Bullet up to date with the components: which colliders belong to
// which body, body shapes and masses, static and trigger objects, joints, wheels.
#include <algorithm>
#include <cmath>

#include "engine/core/game_api.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/force_math.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/padded_shape.h"
#include "engine/physics/world_internal.h"

namespace rf {

using namespace detail;

namespace {

// Swept collision starts where one step could carry a body through the thinnest
// wall levels have: while it moves less than its half thickness and a part of
// the wall's half, its centre stays on the near half of a wall it enters, and the
// contact pushes it back out the way it came.
constexpr float kThinnestWall = 0.1f;  // metres
constexpr float kWallShare = 0.8f;     // of the wall's half thickness, for a slanted hit
// Bullet gives an axis of zero inertia a zero inverse, which would stop all turning about it, so
// RebuildBody raises each principal value to at least this.
constexpr float kMinInertia = 1e-6f;

// The rotation's w is the cosine of half its angle, and q and -q are the same rotation, hence the
// inner fabs. The limits come to about a micrometre of offset and 0.05 degrees of turn.
bool NearIdentity(const btTransform& t) {
  return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(t.getRotation().w()) - 1) < 1e-7f;
}

// One solid collider's part in a body. RebuildBody first stores the collider's volume in `mass`,
// then replaces it with a real mass once the total volume is known.
struct MassShare {
  btTransform pose;  // the shape frame in the object's frame
  btVector3 centroid{0, 0, 0};
  btVector3 inertia{0, 0, 0};  // about the shape frame's origin, in its axes
  float mass = 0;
};

// Centre-of-mass frame and principal inertia of shapes sharing `mass`.
void MassProperties(const std::vector<MassShare>& parts, float mass, btTransform& com,
                    btVector3& inertia) {
  // A lone part keeps its own axes instead of going through the diagonalisation. With its centroid
  // at the origin, the centre-of-mass frame then equals the shape frame, and RebuildBody can do
  // without a compound.
  if (parts.size() == 1) {
    com = parts[0].pose;
    com.setOrigin(parts[0].pose * parts[0].centroid);
    inertia = parts[0].inertia;
    return;
  }
  btVector3 centre(0, 0, 0);
  for (auto& p : parts) centre += (p.pose * p.centroid) * p.mass;
  // The parts' masses add up to `mass`, so this makes the sum a weighted mean.
  centre /= mass;
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (auto& p : parts) {
    btMatrix3x3 r = p.pose.getBasis();
    btMatrix3x3 local = btMatrix3x3::getIdentity().scaled(p.inertia);
    btMatrix3x3 rotated = r * local * r.transpose();
    btVector3 d = p.pose * p.centroid - centre;
    // Parallel-axis term for a centroid lying d away from the common centre. A 2 kg part 0.5 m
    // along x adds nothing about x and 2 * 0.25 = 0.5 about y and z.
    btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),  //
                      -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),  //
                      -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) tensor[i][j] += rotated[i][j] + p.mass * shift[i][j];
  }
  btMatrix3x3 axes;
  // Leaves the principal moments on the tensor's diagonal and their directions in `axes`. The body
  // frame takes that rotation because Bullet stores inertia as three numbers along the body's own
  // axes.
  tensor.diagonalize(axes, 1e-6f, 32);
  inertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
  com.setBasis(axes);
  com.setOrigin(centre);
}

// The mean of a mesh's scaled points, each weighing the same. Other colliders, and a mesh with no
// points, count as centred on their shape frame.
btVector3 CentroidOf(const Collider& c, Vector3 scale) {
  auto* mesh = dynamic_cast<const MeshCollider*>(&c);
  if (!mesh || mesh->points().empty()) return btVector3(0, 0, 0);
  btVector3 sum(0, 0, 0);
  for (Vector3 p : mesh->points()) sum += bt::ToBt(Vector3::Scale(p, scale));
  return sum / static_cast<float>(mesh->points().size());
}

}  // namespace

// The pose carries no scale: CreateShape gets that separately. The offset goes through
// TransformPoint, so it does follow the object's scale.
btTransform ShapePoseOf(const Collider& c) {
  const Transform& t = c.transform();
  btTransform pose = WorldPoseOf(t);
  Vector3 offset = c.shapeOffset();
  if (!(offset == Vector3::zero())) pose.setOrigin(bt::ToBt(t.TransformPoint(offset)));
  return pose;
}

// By default Bullet pairs two objects only if each one's mask holds the other's group, so the
// table has to stay symmetric: kStatic lists kSoft and kSoft lists kStatic. A change to one row
// needs its twin in the other.
int detail::MaskFor(int group) {
  switch (group) {
    case kStatic:
      return kDynamic | kBodyTrigger | kSoft;
    case kKinematic:
      return kDynamic | kStaticTrigger | kBodyTrigger | kSoft;
    case kDynamic:
      return kStatic | kDynamic | kKinematic | kStaticTrigger | kBodyTrigger | kSoft;
    case kStaticTrigger:
      return kDynamic | kKinematic | kBodyTrigger;
    case kBodyTrigger:
      return kStatic | kDynamic | kKinematic | kStaticTrigger | kBodyTrigger;
    case kSoft:
      return kStatic | kDynamic | kKinematic;
  }
  return 0;
}

// The search starts at the object itself and stops at the nearest body that has a slot in this
// world; bodies without one are passed over. Null means that nothing above moves the collider,
// which makes a solid one static.
BodySlot* PhysicsWorld::Impl::BodyAbove(const Transform& t) const {
  for (const Transform* p = &t; p; p = p->parent())
    for (Rigidbody* rb : p->gameObject().GetComponents<Rigidbody>())
      if (rb->world_ == &owner && rb->slot_) return rb->slot_;
  return nullptr;
}

// The order matters. AttachColliders marks the bodies whose shapes change, so it comes before they
// are rebuilt. RebuildBody clears the dirty flag of the solids it takes in, which leaves static
// colliders and triggers to the last loop.
void PhysicsWorld::Impl::SyncTopology() {
  if (!topologyDirty) return;
  topologyDirty = false;
  PairsChanged();
  AttachColliders();
  for (auto& b : bodies)
    if (b->dirty) RebuildBody(*b);
  for (auto& c : colliders)
    if (c->dirty) RebuildColliderObject(*c);
  ComputeWriteOrder();
}

void PhysicsWorld::Impl::AttachColliders() {
  for (auto& c : colliders) {
    BodySlot* above = BodyAbove(c->collider->transform());
    bool trigger = c->collider->isTrigger();
    if (above != c->body || trigger != c->trigger) {
      // A solid that moves from one body to another changes the shape and mass of both, so both
      // are rebuilt. This test needs the old body and trigger flag and must come before they are
      // overwritten. Triggers add nothing to a body's shape and leave it alone.
      if (c->body && !c->trigger) c->body->dirty = true;
      if (above && !trigger) above->dirty = true;
      c->body = above;
      c->trigger = trigger;
      c->dirty = true;
    } else if (c->dirty && above && !trigger) {
      above->dirty = true;
    }
  }
}

// The Bullet body itself stays alive, so its velocities can still be read and RebuildBody can add
// it again.
void PhysicsWorld::Impl::RemoveBodyFromWorld(BodySlot& b) {
  PairsChanged();
  if (b.inWorld) world->removeRigidBody(b.body.get());
  b.inWorld = false;
}

// Builds shape, mass, pose and collision group anew from the components. It relies on
// AttachColliders having set each collider's body and trigger flag. The Bullet body is reused once
// it exists, so constraints that still refer to it stay valid until SyncJoints replaces them.
void PhysicsWorld::Impl::RebuildBody(BodySlot& b) {
  PairsChanged();
  Rigidbody& rb = *b.rb;
  const Transform& t = rb.transform();
  btVector3 linear = bt::ToBt(rb.velocity_), angular = bt::ToBt(rb.angularVelocity_);
  // Once a Bullet body exists it holds the current velocities; the component's values only start
  // the first build.
  if (b.body) {
    linear = b.body->getLinearVelocity();
    angular = b.body->getAngularVelocity();
  }
  // Out of the world first: the shapes it points to are about to be replaced.
  RemoveBodyFromWorld(b);
  b.compound.reset();

  btTransform objectPose = WorldPoseOf(t);
  btTransform toObject = objectPose.inverse();
  b.solids.clear();
  std::vector<MassShare> shares;
  float totalVolume = 0;
  for (auto& c : colliders) {
    if (c->body != &b || c->trigger) continue;
    // The collider may have been static or a trigger until now, with an object of its own that
    // uses the old shape.
    RemoveColliderObject(*c);
    Vector3 scale = c->collider->transform().lossyScale();
    c->shape = c->collider->CreateShape(scale);
    c->shape->setUserPointer(c.get());
    c->dirty = false;
    b.solids.push_back(c.get());
    float v = c->collider->Volume(scale);
    totalVolume += v;
    shares.push_back({toObject * ShapePoseOf(*c->collider), CentroidOf(*c->collider, scale),
                      btVector3(0, 0, 0), v});
  }
  for (size_t i = 0; i < shares.size(); ++i) {
    // Mass is split by volume: volumes 1 and 3 in an 8 kg body get 2 and 6 kg. If no part has
    // volume, they share equally.
    float share = totalVolume > 0 ? shares[i].mass / totalVolume : 1.0f / shares.size();
    shares[i].mass = rb.mass_ * share;
    b.solids[i]->shape->calculateLocalInertia(shares[i].mass, shares[i].inertia);
  }

  // For a body without solid colliders: 2/5 * mass * 0.5² = 0.1 * mass.
  btVector3 inertia(rb.mass_ * 0.1f, rb.mass_ * 0.1f, rb.mass_ * 0.1f);  // a 0.5 m ball
  b.com.setIdentity();
  if (!shares.empty()) MassProperties(shares, rb.mass_, b.com, inertia);
  // Only the origin moves; the principal axes and the inertia remain those worked out from the
  // shapes.
  if (rb.customCenterOfMass_) b.com.setOrigin(bt::ToBt(rb.centerOfMass_));
  b.comInverse = b.com.inverse();
  inertia.setMax(btVector3(kMinInertia, kMinInertia, kMinInertia));

  btCollisionShape* shape = nullptr;
  // Bullet puts a body's origin at its centre of mass. A single shape already lying there serves
  // directly, marked by child index -1; otherwise a compound holds each shape at its offset from
  // that point.
  if (b.solids.size() == 1 && NearIdentity(b.com.inverse() * shares[0].pose)) {
    shape = b.solids[0]->shape.get();
    b.solids[0]->childIndex = -1;
  } else if (!b.solids.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    btTransform fromCom = b.com.inverse();
    for (size_t i = 0; i < b.solids.size(); ++i) {
      b.compound->addChildShape(fromCom * shares[i].pose, b.solids[i]->shape.get());
      b.solids[i]->childIndex = static_cast<int>(i);
    }
    shape = b.compound.get();
  } else {
    if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
    shape = b.empty.get();
  }

  bool kinematic = rb.isKinematic_;
  float mass = kinematic ? 0.0f : rb.mass_;
  btVector3 localInertia = kinematic ? btVector3(0, 0, 0) : inertia;
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, localInertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kTagBody);
    b.body->setUserPointer(&b);
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, localInertia);
  }
  btRigidBody& body = *b.body;
  // Must follow setMassProps, which marks a body of zero mass as static. A kinematic body has zero
  // mass too, so the static flag is cleared and the kinematic one set instead.
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  btTransform pose = objectPose * b.com;
  body.setWorldTransform(pose);
  // Bullet works out a kinematic body's velocity from how far it is from this transform, so an old
  // value here would look like a sudden movement.
  body.setInterpolationWorldTransform(pose);
  // The world-space inertia depends on the rotation, so the pose has to be set first.
  body.updateInertiaTensor();

  if (kinematic || b.wasKinematic) {
    // A body turning dynamic starts at rest, as the solver has never moved it.
    linear.setZero();
    angular.setZero();
  }
  b.wasKinematic = kinematic;
  body.setLinearVelocity(linear);
  body.setAngularVelocity(angular);
  body.setInterpolationLinearVelocity(linear);
  body.setInterpolationAngularVelocity(angular);
  if (!b.solids.empty()) {
    // A body has one friction and one bounciness, taken from its first solid collider.
    body.setFriction(b.solids[0]->collider->friction());
    body.setRestitution(b.solids[0]->collider->bounciness());
  }
  const PhysicsSettings& s = owner.settings();
  body.setSleepingThresholds(s.sleepLinearVelocity, s.sleepAngularVelocity);
  btVector3 lo, hi;
  shape->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 size = hi - lo;
  float extent = std::max(size[size.minAxis()], 0.01f);  // its thinnest way across
  // Shapes' boxes reach beyond their surface on every side.
  float thickness = std::max(extent - 2 * kShapeBoxReach, 0.01f);
  // For a thickness of 0.3 m the sweep starts at 0.15 + 0.1 * 0.5 * 0.8 = 0.19 m per step.
  body.setCcdMotionThreshold(thickness * 0.5f + kThinnestWall * 0.5f * kWallShare);
  // Under half the thinnest extent, so the swept sphere is narrower than the body.
  body.setCcdSweptSphereRadius(extent * 0.4f);

  b.group = kinematic ? kKinematic : kDynamic;
  world->addRigidBody(&body, b.group, MaskFor(b.group));
  b.inWorld = true;
  ApplyBodyState(b);
  if (kinematic)
    body.setActivationState(DISABLE_DEACTIVATION);
  else {
    // A plain setActivationState can't leave DISABLE_DEACTIVATION, so a body that was kinematic
    // would never sleep again without the forced call.
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  b.dirty = false;
  // These hold the object's pose, not Bullet's, which is shifted by the centre of mass.
  b.written = b.actual = PoseOf(objectPose);
  b.writtenLocalKnown = false;
  b.scale = bt::ToBt(t.lossyScale());
  b.hasWritten = true;
  // Joint frames are relative to the centre of mass, which may have moved. Joints without a
  // constraint are tried again too, as this may be the body they lacked.
  for (auto& j : joints)
    if (j->self == &b || j->other == &b || !j->constraint) j->dirty = true;
  jointsDirty = true;
  wheelsDirty = true;
}

// Only the object goes; the shape stays with the slot until it is replaced.
void PhysicsWorld::Impl::RemoveColliderObject(ColliderSlot& c) {
  if (!c.object) return;
  PairsChanged();
  objectCollidersDirty = true;
  world->removeCollisionObject(c.object.get());
  c.object.reset();
}

void PhysicsWorld::Impl::RebuildColliderObject(ColliderSlot& c) {
  c.dirty = false;
  PairsChanged();
  objectCollidersDirty = true;
  // RebuildBody has already removed any object such a collider had of its own.
  if (c.body && !c.trigger) return;  // part of its body's shape, built with the body
  RemoveColliderObject(c);
  const Collider& col = *c.collider;
  c.shape = col.CreateShape(col.transform().lossyScale());
  c.shape->setUserPointer(&c);
  c.childIndex = -1;
  c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object;
  o.setCollisionShape(c.shape.get());
  o.setUserIndex(kTagCollider);
  o.setUserPointer(&c);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  // Contacts are still found, but the solver doesn't push anything apart.
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setFriction(col.friction());
  o.setRestitution(col.bounciness());
  c.lastPose = ShapePoseOf(col);
  c.seenKnown = false;
  o.setWorldTransform(c.lastPose);
  c.group = c.trigger ? (c.body ? kBodyTrigger : kStaticTrigger) : kStatic;
  world->addCollisionObject(&o, c.group, MaskFor(c.group));
  // Static solids sleep; triggers stay awake so that sleeping bodies inside them still count.
  o.setActivationState(c.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

// Sorts bodies by their depth in the hierarchy so that parents come before their children: a root
// has depth 0, its grandchild 2. Equal depths keep the order of `bodies`.
void PhysicsWorld::Impl::ComputeWriteOrder() {
  writeOrder.clear();
  for (auto& b : bodies) {
    int depth = 0;
    for (const Transform* p = b->rb->transform().parent(); p; p = p->parent()) ++depth;
    b->depth = depth;
    b->parentBody = nullptr;
    b->poseMemo.valid = false;
    b->writtenLocalKnown = false;
    // Only the direct parent object counts here, unlike in BodyAbove, which climbs to the root.
    if (const Transform* p = b->rb->transform().parent())
      for (Rigidbody* rb : p->gameObject().GetComponents<Rigidbody>())
        if (rb->world_ == &owner && rb->slot_) b->parentBody = rb->slot_;
    writeOrder.push_back(b.get());
  }
  std::stable_sort(writeOrder.begin(), writeOrder.end(),
                   [](const BodySlot* a, const BodySlot* b) { return a->depth < b->depth; });
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::Impl::RemoveConstraint(JointSlot& j) {
  // The world keeps a plain pointer to the constraint, so it is taken out before being freed.
  if (!j.constraint) return;
  world->removeConstraint(j.constraint.get());
  j.constraint.reset();
}

void PhysicsWorld::Impl::SyncJoints() {
  // Bodies must be up to date by now, since joints read their slots and centre-of-mass frames and
  // RebuildBody marks joints dirty.
  if (!jointsDirty) return;
  jointsDirty = false;
  for (auto& j : joints)
    if (j->dirty) RebuildJoint(*j);
}

void PhysicsWorld::Impl::RebuildJoint(JointSlot& j) {
  RemoveConstraint(j);
  j.dirty = false;
  j.self = j.other = nullptr;
  if (j.broken) return;
  Joint& joint = *j.joint;
  Rigidbody* self = joint.GetComponent<Rigidbody>();
  // The error is logged once per joint. With no constraint made, the joint is marked dirty again
  // by the next RebuildBody.
  if (!self || self->world_ != &owner || !self->slot_ || !self->slot_->body) {
    if (!j.warned)
      Debug::LogError("joint on '" + PathOf(joint.gameObject()) +
                      "' needs an enabled Rigidbody on its object");
    j.warned = true;
    return;
  }
  Rigidbody* other = joint.connectedBody().get();
  if (other == self) {
    if (!j.warned)
      Debug::LogError("joint on '" + PathOf(joint.gameObject()) + "' is connected to its own body");
    j.warned = true;
    return;
  }
  // With no usable connected body the joint is tied to the world, and its connected frame is in
  // world space.
  BodySlot* otherSlot = other && other->world_ == &owner && other->slot_ && other->slot_->body
                            ? other->slot_
                            : nullptr;
  j.self = self->slot_;
  j.other = otherSlot;

  const Transform& st = self->transform();
  btTransform selfObject = WorldPoseOf(st);
  // Bullet poses carry no scale, so the anchor is scaled here: 0.5 on an axis scaled by 2 becomes
  // 1 m.
  btTransform frameInObject(bt::ToBt(joint.AxesRotation()),
                            bt::ToBt(Vector3::Scale(joint.anchor(), st.lossyScale())));
  btTransform frameWorld = selfObject * frameInObject;
  btTransform otherObject = btTransform::getIdentity();
  Vector3 otherScale = Vector3::one();
  if (otherSlot) {
    otherObject = WorldPoseOf(other->transform());
    otherScale = other->transform().lossyScale();
  }
  // Done from the present poses, and skipped when the frames are already fixed: a rebuild while
  // the joint is bent must not make that its new rest pose.
  if (!joint.framesFixed()) {
    Vector3 anchor = joint.connectedAnchor();
    if (joint.autoConfigureConnectedAnchor())
      anchor = otherSlot ? other->transform().InverseTransformPoint(bt::PositionOf(frameWorld))
                         : bt::PositionOf(frameWorld);
    joint.FixFrames(anchor, bt::RotationOf(otherObject.inverse() * frameWorld));
  }
  btTransform connected(bt::ToBt(joint.connectedFrameRotation()),
                        bt::ToBt(otherSlot ? Vector3::Scale(joint.connectedAnchor(), otherScale)
                                           : joint.connectedAnchor()));
  // Constraints want frames relative to the centre of mass, not to the object.
  btTransform frameSelf = j.self->com.inverse() * frameInObject;
  j.frameSelf = frameSelf;
  btTransform frameOther = otherSlot ? otherSlot->com.inverse() * connected : connected;
  btRigidBody& a = otherSlot ? *otherSlot->body : btTypedConstraint::getFixedBody();
  j.constraint = joint.CreateConstraint(a, *j.self->body, frameOther, frameSelf);
  if (!j.constraint) return;
  j.feedback = btJointFeedback();
  // Bullet writes the joint's force and torque into the slot, which therefore has to outlive the
  // constraint at the same address.
  j.constraint->setJointFeedback(&j.feedback);
  j.constraint->enableFeedback(true);
  world->addConstraint(j.constraint.get(), !joint.enableCollision());
  // A sleeping body would not respond to the new joint.
  j.self->body->activate(true);
  if (otherSlot) otherSlot->body->activate(true);
}

// ---------------------------------------------------------------- wheels

void PhysicsWorld::Impl::SyncWheels() {
  if (!wheelsDirty) return;
  wheelsDirty = false;
  // Null when no body is found above the wheel.
  for (auto& w : wheels) w->body = BodyAbove(w->wheel->transform());
}

}  // namespace rf
