// One fixed step: poses in, forces in, one Bullet step, poses out, messages out
// (the contacts they report are gathered in world_contacts.cpp).
#include <algorithm>
#include <cmath>

#include "engine/core/callback_guard.h"
#include "engine/core/engine.h"
#include "engine/core/same_bits.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collision.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/world_internal.h"

namespace rf {

using namespace detail;

namespace {

// Moved counts a smaller difference as standing still, so rounding between a written pose and the
// one read back does not teleport and wake a body.
constexpr float kTeleportDistance = 1e-4f;  // metres
// For a small half angle h, 1 - cos(h) is about h * h / 2, so the limit lies near h = 0.0014 rad,
// a turn of about 0.0028 rad or 0.16 degrees.
constexpr float kTeleportTurn = 1e-6f;      // 1 - |cos(half angle)|

// An object's world pose from its parent body's, read earlier in the same pass.
Pose ChildPose(const BodySlot& parent, const Transform& t) {
  // Needs parent.actual from this step, which the parents-first writeOrder provides. With an
  // unturned parent at x = 1 and scale 2, a local x of 0.5 gives 1 + 0.5 * 2 = 2. Normalizing
  // keeps the quaternion product at unit length.
  const Pose& up = parent.actual;
  btVector3 p = up.position + quatRotate(up.rotation, bt::ToBt(t.localPosition()) * parent.scale);
  return {p, (up.rotation * bt::ToBt(t.localRotation())).normalized()};
}

using rf::SameBits;
// Compares x, y and z and leaves out the padding lane btVector3 carries, which has no meaning
// here.
bool SameBits(const btVector3& a, const btVector3& b) {
  return SameBits(a.x(), b.x()) && SameBits(a.y(), b.y()) && SameBits(a.z(), b.z());
}
bool SameBits(const Pose& a, const Pose& b) {
  return SameBits(a.position, b.position) && SameBits(a.rotation.x(), b.rotation.x()) &&
         SameBits(a.rotation.y(), b.rotation.y()) && SameBits(a.rotation.z(), b.rotation.z()) &&
         SameBits(a.rotation.w(), b.rotation.w());
}

// A body's world pose as read from its transform, through its memo.
Pose ReadPose(BodySlot& b) {
  const Transform& t = *b.transform;
  BodySlot* up = b.parentBody;
  if (!up && t.parent()) return WorldPose(t);  // under plain objects: the whole chain counts
  // A moving body was just written back: only a resting one reads the same bits again.
  if (b.body && b.body->isActive()) return up ? ChildPose(*up, t) : WorldPose(t);
  // What gets here is a body at rest, either a root object or directly under another body, so its
  // local pose and the parent's pose and scale are all the inputs there are.
  PoseMemo& m = b.poseMemo;
  Vector3 position = t.localPosition();
  Quaternion rotation = t.localRotation();
  bool child = up != nullptr;
  // The parent's scale is part of the key because ChildPose multiplies the local position by it.
  if (m.valid && m.child == child && SameBits(m.localPosition, position) &&
      SameBits(m.localRotation, rotation) &&
      (!child || (SameBits(m.parent, up->actual) && SameBits(m.parentScale, up->scale))))
    return m.pose;
  m.valid = true;
  m.child = child;
  m.localPosition = position;
  m.localRotation = rotation;
  if (child) {
    m.parent = up->actual;
    m.parentScale = up->scale;
  }
  m.pose = child ? ChildPose(*up, t) : WorldPose(t);
  return m.pose;
}

// Squared lengths are compared, which saves a root. The absolute value of the dot product is taken
// because q and -q are the same rotation.
bool Moved(const Pose& a, const Pose& b) {
  if ((a.position - b.position).length2() > kTeleportDistance * kTeleportDistance) return true;
  return 1.0f - std::fabs(a.rotation.dot(b.rotation)) > kTeleportTurn;
}

bool Moved(const btTransform& a, const btTransform& b) { return Moved(PoseOf(a), PoseOf(b)); }

// The torque that gives this angular acceleration, or the angular impulse that gives this velocity
// change. The vector is turned into the body's principal axes, multiplied by the moments and
// turned back. An inverse moment of 0.5 means a moment of 2, so an acceleration of 3 needs a
// torque of 6; an inverse of 0 marks an axis that cannot turn and yields no torque.
btVector3 InertiaTimes(const btRigidBody& body, Vector3 angularAcceleration) {
  const btMatrix3x3& r = body.getWorldTransform().getBasis();
  btVector3 inv = body.getInvInertiaDiagLocal();
  btVector3 local = r.transpose() * bt::ToBt(angularAcceleration);
  btVector3 moments(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                    inv.z() > 0 ? 1 / inv.z() : 0);
  return r * (local * moments);
}

// A ray for wheels: the nearest solid that is not the wheel's own body.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestRayResultCallback(from, to), self(self) {}
  // Replaces the base class's group and mask test. Objects without contact response are passed by,
  // so a wheel does not stand on a trigger.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && o->hasContactResponse();
  }
  const btCollisionObject* self;
};

// Every behaviour on the collider's object, then on its body's object when that differs.
void ReceiversOf(Collider& c, std::vector<Ref<Behaviour>>& out) {
  out.clear();
  // Collects references instead of calling at once, because a handler may add or remove components
  // while the component list is being walked.
  auto add = [&out](GameObject& go) {
    for (auto& comp : go.components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && !b->destroyPending())
        out.emplace_back(b);
  };
  add(c.gameObject());
  if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
    add(rb->gameObject());
}

// `receivers` is the step's reused list: handlers are told in turn, never nested.
template <class Fn>
void Deliver(Collider& self, const char* message, std::vector<Ref<Behaviour>>& receivers, Fn&& fn) {
  // Each receiver is looked up again just before its call: an earlier handler may have destroyed
  // or deactivated it.
  ReceiversOf(self, receivers);
  for (auto& r : receivers)
    if (Behaviour* b = r.get(); b && b->gameObject().activeInHierarchy())
      GuardedCall(b, message, [&] { fn(*b); });
}

}  // namespace

void PhysicsWorld::Impl::RefreshSoftContacts() {
  btSparseSdf<3>& fields = world->getWorldInfo().m_sparsesdf;
  // contactFieldEpoch starts at 0 and pairsEpoch at 1, so the first call resets the fields as
  // well.
  if (contactFieldEpoch != pairsEpoch) {
    fields.Reset();
    contactFieldEpoch = pairsEpoch;
  }
  fields.GarbageCollect();  // samples of solids no soft body came near lately
}

// The order matters: transforms reach Bullet before forces are worked out, poses are written back
// before AfterStep and the messages read them, and the handlers run last, when nothing of this
// step is left to compute.
void PhysicsWorld::FixedStep(float dt) {
  if (dt <= 0) return;
  Impl& m = *impl_;
  // A new step length sets the drag, gravity and freezes of the built bodies again; differences up
  // to 1e-7 s count as the same length.
  if (std::fabs(dt - lastDt_) > 1e-7f) {
    lastDt_ = dt;
    for (auto& b : m.bodies)
      if (b->body) m.ApplyBodyState(*b);
  }
  Sync();
  m.MoveStaticAndKinematic();
  // Borrowed for the step; a step inside a handler (it should not happen) makes its own.
  StepMessages msgs = std::move(m.messages);
  std::vector<StepListener*> listeners = m.TakeListeners();
  for (StepListener* l : listeners) l->BeforeStep(dt);
  msgs.constantForces.assign(m.constantForces.begin(), m.constantForces.end());
  for (ConstantForce* f : msgs.constantForces) f->Apply();
  // Listeners and constant forces ran since the first Sync and may have changed bodies, colliders
  // or joints, which the passes below read.
  Sync();
  m.DriveJoints(dt);
  m.DriveWheels(dt);
  m.ApplyPendingForces(dt);
  // Taken before the solver changes the velocities, for the relative velocity of new collisions: a
  // ball that lands at 5 m/s has about 0 after the step, but its message should say 5. Pending
  // impulses are already in it, while forces act during the step.
  for (auto& b : m.bodies)
    b->velocityBefore =
        b->body && b->inWorld ? bt::FromBt(b->body->getLinearVelocity()) : Vector3::zero();

  if (!m.softBodies.empty()) m.RefreshSoftContacts();
  // With zero substeps allowed, Bullet takes exactly one step of dt and carries no remainder over
  // to the next call.
  m.world->stepSimulation(dt, 0, dt);

  m.WriteBack();
  m.CheckJointBreaks(msgs.breaks);
  // Read again, since listeners may have come or gone since BeforeStep.
  listeners.assign(m.listeners.begin(), m.listeners.end());
  for (StepListener* l : listeners) l->AfterStep(dt);
  m.listenerScratch = std::move(listeners);

  // Done before any handler runs, because it reads Bullet's manifolds and the collider slots,
  // which a handler may change.
  m.GatherContacts(msgs);
  for (size_t i = 0; i < msgs.collisionCount; ++i) {
    PendingCollision& c = msgs.collisions[i];
    Collider* self = c.self.get();
    Collider* other = c.other.get();
    // Empty for a pair that began without a counted point, or when an earlier handler destroyed
    // one of the two colliders.
    if (!self || !other) continue;
    c.data.collider = other;
    c.data.thisCollider = self;
    // Looked up now rather than when gathered, as an earlier handler may have changed which body
    // the collider belongs to.
    c.data.rigidbody = other->attachedRigidbody();
    c.data.transform = c.data.rigidbody ? &c.data.rigidbody->transform() : &other->transform();
    c.data.gameObject = &c.data.transform->gameObject();
    Deliver(*self, "OnCollisionEnter", msgs.receivers,
            [&](Behaviour& b) { b.OnCollisionEnter(c.data); });
  }
  for (auto& t : msgs.triggers) {
    Collider* self = t.self.get();
    Collider* other = t.other.get();
    if (!self || !other) continue;
    if (t.enter)
      Deliver(*self, "OnTriggerEnter", msgs.receivers,
              [&](Behaviour& b) { b.OnTriggerEnter(*other); });
    else
      Deliver(*self, "OnTriggerExit", msgs.receivers,
              [&](Behaviour& b) { b.OnTriggerExit(*other); });
  }
  for (auto& br : msgs.breaks) {
    Joint* j = br.joint.get();
    if (!j) continue;
    std::vector<Ref<Behaviour>>& receivers = msgs.receivers;
    receivers.clear();
    for (auto& comp : j->gameObject().components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get())) receivers.emplace_back(b);
    for (auto& r : receivers)
      if (Behaviour* b = r.get())
        GuardedCall(b, "OnJointBreak", [&] { b->OnJointBreak(br.force); });
    // Checked once more because a handler may have destroyed the joint itself.
    if (Engine::HasCurrent() && br.joint) engine().Destroy(br.joint.get());
  }
  msgs.Clear();
  m.messages = std::move(msgs);
}

void PhysicsWorld::Impl::MoveStaticAndKinematic() {
  if (objectCollidersDirty) {
    objectColliders.clear();
    for (auto& c : colliders)
      if (c->object) objectColliders.push_back(c.get());
    objectCollidersDirty = false;
  }
  for (ColliderSlot* c : objectColliders) {
    // The same inputs as last step give the same answer: most of these never move.
    const Collider& col = *c->collider;
    const Transform& t = col.transform();
    Pose pose = WorldPose(t);
    Vector3 offset = col.shapeOffset();
    btVector3 origin =
        offset == Vector3::zero() ? pose.position : bt::ToBt(t.TransformPoint(offset));
    // The cheap test comes first: the same bits as last step need no comparison with what Bullet
    // holds.
    if (c->seenKnown && SameBits(pose, c->seenPose) && SameBits(origin, c->seenOrigin)) continue;
    c->seenKnown = true;
    c->seenPose = pose;
    c->seenOrigin = origin;
    btTransform shapePose = pose.ToTransform();
    shapePose.setOrigin(origin);
    // Compared with the pose last given to Bullet, not the one last seen, so slow drift adds up:
    // at 0.06 mm a step the first step is ignored, and the second, 0.12 mm away, passes the 0.1 mm
    // limit.
    if (!Moved(shapePose, c->lastPose)) continue;
    c->object->setWorldTransform(shapePose);
    // The broadphase box has to follow now, since the wheels cast their rays before the Bullet
    // step.
    world->updateSingleAabb(c->object.get());
    c->lastPose = shapePose;
  }
  // Has to come before the loop, which clears the move targets and the written-local marks it
  // reads.
  MarkUntouched();
  for (BodySlot* b : writeOrder) {
    if (!b->inWorld) continue;
    if (b->untouched) {
      b->actual = b->written;  // and so it has not moved
      continue;
    }
    // From here the pose comes from the transform. WriteBack sets the mark again, and it passes
    // over sleeping bodies.
    b->writtenLocalKnown = false;
    Rigidbody& rb = *b->rb;
    bool moveTarget = rb.hasMoveTarget_;
    if (moveTarget) {
      rb.hasMoveTarget_ = false;
      // Goes through the transform, so that child objects move along and ReadPose below finds the
      // new pose.
      b->transform->SetPositionAndRotation(rb.movePosition_, rb.moveRotation_);
    }
    Pose pose = ReadPose(*b);
    b->actual = pose;
    if (rb.isKinematic_) {
      // The interpolation transform is left alone: Bullet takes a kinematic body's velocity from
      // the difference between it and the new world transform, and that velocity is what pushes
      // other bodies.
      b->body->setWorldTransform(pose.ToTransform() * b->com);
      b->written = pose;
    } else if (moveTarget || Moved(pose, b->written)) {
      btTransform bodyPose = pose.ToTransform() * b->com;
      b->body->setWorldTransform(bodyPose);
      b->body->setInterpolationWorldTransform(bodyPose);
      world->updateSingleAabb(b->body.get());
      b->body->activate(true);
      b->written = pose;
    }
  }
}

namespace {

// Whether a top body's plain parent (if any) stands as it did at the write-back.
bool PlainParentAsWritten(const BodySlot& b) {
  const Transform* p = b.transform->parent();
  if (!p) return true;
  // With a grandparent the answer is no, as its pose was not recorded, and the body's pose is read
  // in full.
  return b.plainParentKnown && !p->parent() &&
         SameBits(p->localPosition(), b.plainParentPosition) &&
         SameBits(p->localRotation(), b.plainParentRotation) &&
         SameBits(p->localScale(), b.plainParentScale);
}

}  // namespace

// Moving bodies that nothing but the last write-back has moved need not have
// their pose worked out again from the transforms. A body whose pose another
// body reads (a sleeping one compares it bit for bit, a moved one builds on it)
// is worked out as ever, and so is everything above it.
void PhysicsWorld::Impl::MarkUntouched() {
  for (BodySlot* b : writeOrder) {
    b->untouched = false;
    if (!b->inWorld || !b->writtenLocalKnown || !b->body->isActive()) continue;
    const Rigidbody& rb = *b->rb;
    if (rb.isKinematic_ || rb.hasMoveTarget_) continue;
    const Transform& t = *b->transform;
    // Parents come first in writeOrder, so the parent's answer for this pass is already there.
    bool above = b->parentBody ? b->parentBody->untouched : PlainParentAsWritten(*b);
    b->untouched = above && SameBits(t.localPosition(), b->writtenLocalPosition) &&
                   SameBits(t.localRotation(), b->writtenLocalRotation);
  }
  // Walking backwards lets one pass clear a whole chain. With A above B above C and C asleep, C
  // clears B and then B clears A. Otherwise C would be compared against B's written pose, whose
  // last bits may differ from the pose worked out from the transforms.
  for (auto it = writeOrder.rbegin(); it != writeOrder.rend(); ++it)
    if (BodySlot* b = *it; !b->untouched && b->parentBody) b->parentBody->untouched = false;
}

void PhysicsWorld::Impl::DriveJoints(float dt) {
  for (size_t i = 0; i < joints.size(); ++i) {
    JointSlot& j = *joints[i];
    if (j.broken || !j.self) continue;
    // A joint with a constraint is measured after the step from Bullet's feedback. One without
    // keeps the force it applies here, which CheckJointBreaks compares with the break force.
    if (j.constraint)
      j.joint->UpdateConstraint(*j.constraint);
    else
      j.lastForce = j.joint->ApplyForces(dt);
  }
}

void PhysicsWorld::Impl::DriveWheels(float dt) {
  int grounded = 0;
  for (auto& w : wheels) grounded += w->grounded && w->body ? 1 : 0;
  for (auto& ws : wheels) {
    WheelCollider& w = *ws->wheel;
    BodySlot* body = ws->body;
    const Transform& t = w.transform();
    Quaternion rot = t.rotation();
    Vector3 up = rot * Vector3::up();
    Vector3 top = t.TransformPoint(w.center());
    float radius = w.radius(), travel = w.suspensionDistance();
    float omegaBefore = ws->omega;
    ws->grounded = false;
    if (body && body->inWorld && !body->rb->isKinematic_) {
      btVector3 from = bt::ToBt(top), to = bt::ToBt(top - up * (travel + radius));
      WheelRay ray(from, to, body->body.get());
      world->rayTest(from, to, ray);
      if (ray.hasHit()) {
        // With travel 0.3, radius 0.35 and a hit at fraction 0.8, the distance is 0.52, the
        // extension 0.17 and the compression 0.13. A hit closer than the radius clamps to full
        // compression.
        float distance = ray.m_closestHitFraction * (travel + radius);
        float extension = std::clamp(distance - radius, 0.0f, travel);
        ws->compression = travel - extension;
        ws->grounded = true;
        Vector3 contact = bt::FromBt(ray.m_hitPointWorld);
        Vector3 normal = bt::FromBt(ray.m_hitNormalWorld).normalized();
        Rigidbody& rb = *body->rb;
        Vector3 ground;
        const btRigidBody* groundBody = btRigidBody::upcast(ray.m_collisionObject);
        // Bullet expects the point relative to the centre of mass, in world axes. Ground that is
        // no rigid body counts as still.
        if (groundBody)
          ground = bt::FromBt(groundBody->getVelocityInLocalPoint(
              ray.m_hitPointWorld - groundBody->getCenterOfMassPosition()));
        Vector3 v = rb.GetPointVelocity(contact) - ground;
        JointSpring s = w.suspensionSpring();
        float closing = -Vector3::Dot(v, up);
        // The spring pushes and does not pull, hence the floor at zero. Spring 35000 at
        // compression 0.13 with target 0 gives 4550 N, and damper 4500 closing at 0.1 m/s adds 450
        // N.
        float load = std::max(
            0.0f, s.spring * (ws->compression - travel * s.targetPosition) + s.damper * closing);

        Vector3 forward =
            rot * (Quaternion::AngleAxis(w.steerAngle(), Vector3::up()) * Vector3::forward());
        // Laid into the ground plane, so that tyre forces run along the surface on a slope.
        forward = (forward - normal * Vector3::Dot(forward, normal)).normalized();
        Vector3 side = Vector3::Cross(normal, forward);
        float vf = Vector3::Dot(v, forward), vs = Vector3::Dot(v, side);
        // The mass this wheel moves sideways and lengthways, shared among the grounded wheels.
        btVector3 r = ray.m_hitPointWorld - body->body->getCenterOfMassPosition();
        auto effectiveMass = [&](Vector3 dir) {
          // A push off the centre also turns the body, which makes it easier to move at that
          // point: an inverse mass of 0.001 plus 0.001 from turning feels like 500 kg rather than
          // 1000.
          btVector3 rc = r.cross(bt::ToBt(dir));
          float inv =
              body->body->getInvMass() + rc.dot(body->body->getInvInertiaTensorWorld() * rc);
          return inv > 0 ? 1.0f / inv / std::max(1, grounded) : 0.0f;
        };
        // The force that would cancel the sideways slip within one step: 0.5 m/s at 250 kg and dt
        // 0.02 asks for 6250 N, before stiffness and the grip limit.
        float lateral = -vs * effectiveMass(side) / dt * w.sidewaysFriction().stiffness;
        // The brake may at most stop the wheel's forward motion in this step; a stronger one would
        // drive it backwards.
        float brakeLimit = std::fabs(vf) * effectiveMass(forward) / dt;
        float brake = -std::copysign(std::min(w.brakeTorque() / radius, brakeLimit), vf);
        float longitudinal = w.motorTorque() / radius + brake;
        float gripF = w.forwardFriction().extremumValue * w.forwardFriction().stiffness * load;
        float gripS = w.sidewaysFriction().extremumValue * w.sidewaysFriction().stiffness * load;
        float fx = gripF > 0 ? longitudinal / gripF : 0, fy = gripS > 0 ? lateral / gripS : 0;
        // Both forces share one grip ellipse. Ratios of 0.9 and 1.2 give 0.81 + 1.44 = 2.25, so
        // both are scaled by 1 / 1.5 to 0.6 and 0.8, which keeps their direction.
        float excess = fx * fx + fy * fy;
        if (gripF <= 0 || gripS <= 0)
          longitudinal = lateral = 0;
        else if (excess > 1) {
          float k = 1 / std::sqrt(excess);
          longitudinal *= k;
          lateral *= k;
        }
        Vector3 f = up * load + forward * longitudinal + side * lateral;
        rb.AddForceAtPosition(f, contact);
        // The ground takes the opposite force if it can move. The user pointer is used as a
        // BodySlot only when the tag says it is one.
        if (groundBody && groundBody->getInvMass() > 0) {
          if (auto* gs = static_cast<BodySlot*>(groundBody->getUserPointer());
              gs && groundBody->getUserIndex() == kTagBody)
            gs->rb->AddForceAtPosition(-f, contact);
        }
        // On the ground the wheel rolls without slipping, so its spin follows from the speed: 7
        // m/s at radius 0.35 is 20 rad/s.
        ws->omega = vf / radius;
        ws->centre = top - up * extension;
      }
    }
    if (!ws->grounded) {
      // A free wheel spins up under its motor and down under its brake.
      float inertia = 0.5f * w.mass() * radius * radius;
      float omega = omegaBefore + w.motorTorque() / inertia * dt;
      float brakeStep = w.brakeTorque() / inertia * dt;
      // The brake ends at a standstill and does not turn the wheel the other way.
      omega = std::fabs(omega) <= brakeStep ? 0 : omega - std::copysign(brakeStep, omega);
      ws->omega = omega;
      ws->compression = 0;
      ws->centre = top - up * travel;
    }
    // Wrapped to within one turn either way, as a growing float would lose precision.
    ws->spin = std::fmod(ws->spin + ws->omega * dt, 2 * Mathf::PI);
    w.SetState(ws->grounded, ws->omega * 60 / (2 * Mathf::PI), ws->centre, ws->spin);
  }
}

void PhysicsWorld::Impl::ApplyPendingForces(float) {
  if (!pendingForces) return;  // no body took any since the last step
  pendingForces = false;
  for (auto& b : bodies) {
    Rigidbody::Pending& p = b->rb->pending();
    if (!p.any) continue;
    // Dropped rather than kept, so that old forces do not strike once the body is back in the
    // world or dynamic again.
    if (!b->inWorld || b->rb->isKinematic_) {
      p = Rigidbody::Pending();
      continue;
    }
    btRigidBody& body = *b->body;
    float mass = b->rb->mass_;
    // Accelerations and velocity changes are scaled by mass to become forces and impulses. Bullet
    // spreads a force over the step, while an impulse changes the velocity at once.
    body.applyCentralForce(bt::ToBt(p.force + p.acceleration * mass));
    body.applyCentralImpulse(bt::ToBt(p.impulse + p.velocityChange * mass));
    body.applyTorque(bt::ToBt(p.torque + p.atPointForceTorque) +
                     InertiaTimes(body, p.angularAcceleration));
    body.applyTorqueImpulse(bt::ToBt(p.angularImpulse + p.atPointImpulseTorque) +
                            InertiaTimes(body, p.angularVelocityChange));
    body.activate(true);
    p = Rigidbody::Pending();
  }
}

void PhysicsWorld::Impl::WriteBack() {
  for (BodySlot* b : writeOrder) {
    if (!b->inWorld || !b->body->isActive() || b->rb->isKinematic_) continue;
    btRigidBody& body = *b->body;
    float maxW = b->rb->maxAngularVelocity_;
    btVector3 w = body.getAngularVelocity();
    // Scaled as a whole to keep the axis: 14 rad/s with a limit of 7 is halved.
    if (w.length2() > maxW * maxW) body.setAngularVelocity(w * (maxW / w.length()));
    // Bullet moves the centre of mass; the inverse offset leads back to the object's own frame.
    Pose pose = PoseOf(body.getWorldTransform() * b->comInverse);
    Transform& t = *b->transform;
    if (BodySlot* up = b->parentBody) {
      // The parent was written just before: the local pose follows from its pose.
      btQuaternion inv = up->written.rotation.inverse();
      // Undoes ChildPose: a body at x = 2 under an unturned parent at x = 1 with scale 2 gets
      // local x = 0.5. A sleeping parent is not written in this pass, but its written pose still
      // holds from earlier.
      btVector3 local = quatRotate(inv, pose.position - up->written.position) / up->scale;
      t.setLocalPosition(bt::FromBt(local));
      t.setLocalRotation(bt::FromBt(inv * pose.rotation));
    } else {
      t.SetPositionAndRotation(bt::FromBt(pose.position), bt::FromBt(pose.rotation));
      const Transform* p = t.parent();
      b->plainParentKnown = p && !p->parent();
      if (b->plainParentKnown) {
        b->plainParentPosition = p->localPosition();
        b->plainParentRotation = p->localRotation();
        b->plainParentScale = p->localScale();
      }
    }
    b->written = pose;
    // Read back from the transform instead of kept from the values set, because MarkUntouched
    // compares bits with what these getters return.
    b->writtenLocalPosition = t.localPosition();
    b->writtenLocalRotation = t.localRotation();
    b->writtenLocalKnown = true;
  }
}

void PhysicsWorld::MeasureJoint(Joint& joint) {
  if (joint.world_ != this || !joint.slot_) return;
  JointSlot& j = *joint.slot_;
  if (!j.constraint || !j.self) return;
  btVector3 f = j.feedback.m_appliedForceBodyB;
  // The torque about the anchor: what the body felt about its centre, less the force's lever.
  btVector3 lever = j.self->body->getWorldTransform().getBasis() * j.frameSelf.getOrigin();
  // With the lever (0, 1, 0) and a force of (10, 0, 0), the force alone makes a torque of (0, 0,
  // -10) about the centre; taking it off leaves what the joint itself transmits.
  btVector3 t = j.feedback.m_appliedTorqueBodyB - lever.cross(f);
  joint.SetMeasured(bt::FromBt(f), bt::FromBt(t));
}

void PhysicsWorld::Impl::CheckJointBreaks(std::vector<PendingBreak>& out) {
  for (auto& j : joints) {
    if (j->broken || !j->self) continue;
    Joint& joint = *j->joint;
    if (joint.breakForce() == Joint::kUnbreakable && joint.breakTorque() == Joint::kUnbreakable)
      continue;
    // A joint without a constraint has no torque measured, so its break force alone decides.
    float force = j->lastForce, torque = 0;
    if (j->constraint) {
      owner.MeasureJoint(joint);
      force = joint.currentForce().magnitude();
      torque = joint.currentTorque().magnitude();
    }
    if (force > joint.breakForce() || torque > joint.breakTorque()) {
      // The slot stays until the component goes. This mark keeps DriveJoints and later checks away
      // from it, so the break is reported once.
      j->broken = true;
      RemoveConstraint(*j);
      out.push_back({Ref<Joint>(&joint), force});
    }
  }
}

}  // namespace rf
