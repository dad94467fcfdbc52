// One fixed step: poses in, forces in, one Bullet step, poses out, messages out.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collision.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/world_internal.h"

namespace rf {

using namespace detail;

namespace {

// A pair starts touching when the solver pushes it apart at a point this close
// (metres), or it overlaps, and keeps touching while its points stay this close.
// A fast body first meets the ground through a predictive point well short of it
// that only slows it down; its contact, and the impulse the game reads, begin in
// the step that stops it.
constexpr float kTouchDistance = 0.01f;
constexpr float kTeleportDistance = 1e-4f;  // metres
constexpr float kTeleportTurn = 1e-6f;      // 1 - |cos(half angle)|

// An object's world pose from its parent body's, read earlier in the same pass.
Pose ChildPose(const BodySlot& parent, const Transform& t) {
  const Pose& up = parent.actual;
  btVector3 p = up.position + quatRotate(up.rotation, bt::ToBt(t.localPosition()) * parent.scale);
  return {p, (up.rotation * bt::ToBt(t.localRotation())).normalized()};
}

bool Moved(const Pose& a, const Pose& b) {
  if ((a.position - b.position).length2() > kTeleportDistance * kTeleportDistance) return true;
  return 1.0f - std::fabs(a.rotation.dot(b.rotation)) > kTeleportTurn;
}

bool Moved(const btTransform& a, const btTransform& b) { return Moved(PoseOf(a), PoseOf(b)); }

btVector3 InertiaTimes(const btRigidBody& body, Vector3 angularAcceleration) {
  const btMatrix3x3& r = body.getWorldTransform().getBasis();
  btVector3 inv = body.getInvInertiaDiagLocal();
  btVector3 local = r.transpose() * bt::ToBt(angularAcceleration);
  btVector3 moments(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                    inv.z() > 0 ? 1 / inv.z() : 0);
  return r * (local * moments);
}

bool IsDynamic(const ColliderSlot* c) { return c->body && !c->body->rb->isKinematic(); }

// A ray for wheels: the nearest solid that is not the wheel's own body.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestRayResultCallback(from, to), self(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && o->hasContactResponse();
  }
  const btCollisionObject* self;
};

// Every behaviour on the collider's object, then on its body's object when that differs.
std::vector<Ref<Behaviour>> ReceiversOf(Collider& c) {
  std::vector<Ref<Behaviour>> out;
  auto add = [&out](GameObject& go) {
    for (auto& comp : go.components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && !b->destroyPending())
        out.emplace_back(b);
  };
  add(c.gameObject());
  if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
    add(rb->gameObject());
  return out;
}

template <class Fn>
void Deliver(Collider& self, Fn&& fn) {
  for (auto& r : ReceiversOf(self))
    if (Behaviour* b = r.get(); b && b->gameObject().activeInHierarchy()) fn(*b);
}

}  // namespace

void PhysicsWorld::FixedStep(float dt) {
  if (dt <= 0) return;
  Impl& m = *impl_;
  if (std::fabs(dt - lastDt_) > 1e-7f) {
    lastDt_ = dt;
    for (auto& b : m.bodies)
      if (b->body) m.ApplyBodyState(*b);
  }
  Sync();
  m.MoveStaticAndKinematic();
  auto listeners = m.listeners;
  for (StepListener* l : listeners) l->BeforeStep(dt);
  auto constantForces = m.constantForces;
  for (ConstantForce* f : constantForces) f->Apply();
  Sync();
  m.DriveJoints(dt);
  m.DriveWheels(dt);
  m.ApplyPendingForces(dt);
  for (auto& b : m.bodies)
    b->velocityBefore =
        b->body && b->inWorld ? bt::FromBt(b->body->getLinearVelocity()) : Vector3::zero();

  m.world->stepSimulation(dt, 0, dt);

  m.WriteBack();
  std::vector<PendingBreak> breaks;
  m.CheckJointBreaks(breaks);
  listeners = m.listeners;
  for (StepListener* l : listeners) l->AfterStep(dt);

  std::vector<PendingCollision> collisions;
  std::vector<PendingTrigger> triggers;
  m.GatherContacts(collisions, triggers);
  for (auto& c : collisions) {
    Collider* self = c.self.get();
    Collider* other = c.other.get();
    if (!self || !other) continue;
    c.data.collider = other;
    c.data.thisCollider = self;
    c.data.rigidbody = other->attachedRigidbody();
    c.data.transform = c.data.rigidbody ? &c.data.rigidbody->transform() : &other->transform();
    c.data.gameObject = &c.data.transform->gameObject();
    Deliver(*self, [&](Behaviour& b) { b.OnCollisionEnter(c.data); });
  }
  for (auto& t : triggers) {
    Collider* self = t.self.get();
    Collider* other = t.other.get();
    if (!self || !other) continue;
    if (t.enter)
      Deliver(*self, [&](Behaviour& b) { b.OnTriggerEnter(*other); });
    else
      Deliver(*self, [&](Behaviour& b) { b.OnTriggerExit(*other); });
  }
  for (auto& br : breaks) {
    Joint* j = br.joint.get();
    if (!j) continue;
    std::vector<Ref<Behaviour>> receivers;
    for (auto& comp : j->gameObject().components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get())) receivers.emplace_back(b);
    for (auto& r : receivers)
      if (Behaviour* b = r.get()) b->OnJointBreak(br.force);
    if (Engine::HasCurrent() && br.joint) engine().Destroy(br.joint.get());
  }
}

void PhysicsWorld::Impl::MoveStaticAndKinematic() {
  for (auto& c : colliders) {
    if (!c->object) continue;
    btTransform pose = ShapePoseOf(*c->collider);
    if (!Moved(pose, c->lastPose)) continue;
    c->object->setWorldTransform(pose);
    world->updateSingleAabb(c->object.get());
    c->lastPose = pose;
  }
  for (BodySlot* b : writeOrder) {
    if (!b->inWorld) continue;
    Rigidbody& rb = *b->rb;
    bool moveTarget = rb.hasMoveTarget_;
    if (moveTarget) {
      rb.hasMoveTarget_ = false;
      rb.transform().SetPositionAndRotation(rb.movePosition_, rb.moveRotation_);
    }
    Pose pose =
        b->parentBody ? ChildPose(*b->parentBody, rb.transform()) : WorldPose(rb.transform());
    b->actual = pose;
    if (rb.isKinematic_) {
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

void PhysicsWorld::Impl::DriveJoints(float dt) {
  for (size_t i = 0; i < joints.size(); ++i) {
    JointSlot& j = *joints[i];
    if (j.broken || !j.self) continue;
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
        float distance = ray.m_closestHitFraction * (travel + radius);
        float extension = std::clamp(distance - radius, 0.0f, travel);
        ws->compression = travel - extension;
        ws->grounded = true;
        Vector3 contact = bt::FromBt(ray.m_hitPointWorld);
        Vector3 normal = bt::FromBt(ray.m_hitNormalWorld).normalized();
        Rigidbody& rb = *body->rb;
        Vector3 ground;
        const btRigidBody* groundBody = btRigidBody::upcast(ray.m_collisionObject);
        if (groundBody)
          ground = bt::FromBt(groundBody->getVelocityInLocalPoint(
              ray.m_hitPointWorld - groundBody->getCenterOfMassPosition()));
        Vector3 v = rb.GetPointVelocity(contact) - ground;
        JointSpring s = w.suspensionSpring();
        float closing = -Vector3::Dot(v, up);
        float load = std::max(
            0.0f, s.spring * (ws->compression - travel * s.targetPosition) + s.damper * closing);

        Vector3 forward =
            rot * (Quaternion::AngleAxis(w.steerAngle(), Vector3::up()) * Vector3::forward());
        forward = (forward - normal * Vector3::Dot(forward, normal)).normalized();
        Vector3 side = Vector3::Cross(normal, forward);
        float vf = Vector3::Dot(v, forward), vs = Vector3::Dot(v, side);
        // The mass this wheel moves sideways and lengthways, shared among the grounded wheels.
        btVector3 r = ray.m_hitPointWorld - body->body->getCenterOfMassPosition();
        auto effectiveMass = [&](Vector3 dir) {
          btVector3 rc = r.cross(bt::ToBt(dir));
          float inv =
              body->body->getInvMass() + rc.dot(body->body->getInvInertiaTensorWorld() * rc);
          return inv > 0 ? 1.0f / inv / std::max(1, grounded) : 0.0f;
        };
        float lateral = -vs * effectiveMass(side) / dt * w.sidewaysFriction().stiffness;
        float brakeLimit = std::fabs(vf) * effectiveMass(forward) / dt;
        float brake = -std::copysign(std::min(w.brakeTorque() / radius, brakeLimit), vf);
        float longitudinal = w.motorTorque() / radius + brake;
        float gripF = w.forwardFriction().extremumValue * w.forwardFriction().stiffness * load;
        float gripS = w.sidewaysFriction().extremumValue * w.sidewaysFriction().stiffness * load;
        float fx = gripF > 0 ? longitudinal / gripF : 0, fy = gripS > 0 ? lateral / gripS : 0;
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
        if (groundBody && groundBody->getInvMass() > 0) {
          if (auto* gs = static_cast<BodySlot*>(groundBody->getUserPointer());
              gs && groundBody->getUserIndex() == kTagBody)
            gs->rb->AddForceAtPosition(-f, contact);
        }
        ws->omega = vf / radius;
        ws->centre = top - up * extension;
      }
    }
    if (!ws->grounded) {
      // A free wheel spins up under its motor and down under its brake.
      float inertia = 0.5f * w.mass() * radius * radius;
      float omega = omegaBefore + w.motorTorque() / inertia * dt;
      float brakeStep = w.brakeTorque() / inertia * dt;
      omega = std::fabs(omega) <= brakeStep ? 0 : omega - std::copysign(brakeStep, omega);
      ws->omega = omega;
      ws->compression = 0;
      ws->centre = top - up * travel;
    }
    ws->spin = std::fmod(ws->spin + ws->omega * dt, 2 * Mathf::PI);
    w.SetState(ws->grounded, ws->omega * 60 / (2 * Mathf::PI), ws->centre, ws->spin);
  }
}

void PhysicsWorld::Impl::ApplyPendingForces(float) {
  for (auto& b : bodies) {
    Rigidbody::Pending& p = b->rb->pending();
    if (!p.any) continue;
    if (!b->inWorld || b->rb->isKinematic_) {
      p = Rigidbody::Pending();
      continue;
    }
    btRigidBody& body = *b->body;
    float mass = b->rb->mass_;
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
    if (!b->inWorld || b->rb->isKinematic_ || !b->body->isActive()) continue;
    btRigidBody& body = *b->body;
    float maxW = b->rb->maxAngularVelocity_;
    btVector3 w = body.getAngularVelocity();
    if (w.length2() > maxW * maxW) body.setAngularVelocity(w * (maxW / w.length()));
    Pose pose = PoseOf(body.getWorldTransform() * b->com.inverse());
    Transform& t = b->rb->transform();
    if (BodySlot* up = b->parentBody) {
      // The parent was written just before: the local pose follows from its pose.
      btQuaternion inv = up->written.rotation.inverse();
      btVector3 local = quatRotate(inv, pose.position - up->written.position) / up->scale;
      t.setLocalPosition(bt::FromBt(local));
      t.setLocalRotation(bt::FromBt(inv * pose.rotation));
    } else {
      t.SetPositionAndRotation(bt::FromBt(pose.position), bt::FromBt(pose.rotation));
    }
    b->written = pose;
  }
}

void PhysicsWorld::MeasureJoint(Joint& joint) {
  if (joint.world_ != this || !joint.slot_) return;
  JointSlot& j = *joint.slot_;
  if (!j.constraint || !j.self) return;
  btVector3 f = j.feedback.m_appliedForceBodyB;
  // The torque about the anchor: what the body felt about its centre, less the force's lever.
  btVector3 lever = j.self->body->getWorldTransform().getBasis() * j.frameSelf.getOrigin();
  btVector3 t = j.feedback.m_appliedTorqueBodyB - lever.cross(f);
  joint.SetMeasured(bt::FromBt(f), bt::FromBt(t));
}

void PhysicsWorld::Impl::CheckJointBreaks(std::vector<PendingBreak>& out) {
  for (auto& j : joints) {
    if (j->broken || !j->self) continue;
    Joint& joint = *j->joint;
    if (joint.breakForce() == Joint::kUnbreakable && joint.breakTorque() == Joint::kUnbreakable)
      continue;
    float force = j->lastForce, torque = 0;
    if (j->constraint) {
      owner.MeasureJoint(joint);
      force = joint.currentForce().magnitude();
      torque = joint.currentTorque().magnitude();
    }
    if (force > joint.breakForce() || torque > joint.breakTorque()) {
      j->broken = true;
      RemoveConstraint(*j);
      out.push_back({Ref<Joint>(&joint), force});
    }
  }
}

namespace {

// What a contact point means for the messages: nothing, a trigger overlap, or a collision contact.
enum class PointKind { None, Trigger, Collision };

PointKind Classify(const btManifoldPoint& pt, const ColliderSlot* c0, const ColliderSlot* c1,
                   bool wasTouching, bool& pushing) {
  pushing = false;
  if (!c0 || !c1 || c0 == c1 || !c0->collider || !c1->collider) return PointKind::None;
  if (c0->trigger || c1->trigger)
    return pt.getDistance() <= 0 && (c0->body || c1->body) ? PointKind::Trigger : PointKind::None;
  bool near = pt.getDistance() <= kTouchDistance;
  pushing = (pt.getAppliedImpulse() > 0 && near) || pt.getDistance() < 0;
  if (!pushing && !(near && wasTouching)) return PointKind::None;
  if (!IsDynamic(c0) && !IsDynamic(c1)) return PointKind::None;
  return PointKind::Collision;
}

ColliderSlot* SlotWithSeq(const std::vector<std::unique_ptr<ColliderSlot>>& colliders,
                          uint64_t seq) {
  auto it = std::lower_bound(
      colliders.begin(), colliders.end(), seq,
      [](const std::unique_ptr<ColliderSlot>& c, uint64_t s) { return c->seq < s; });
  return it != colliders.end() && (*it)->seq == seq ? it->get() : nullptr;
}

}  // namespace

void PhysicsWorld::Impl::GatherContacts(std::vector<PendingCollision>& collisions,
                                        std::vector<PendingTrigger>& triggers) {
  // First pass: which pairs touch. Most of them touched before and need nothing more.
  std::vector<PairKey>& keys = scratchKeys;
  std::vector<PairKey>& triggerKeys = scratchTriggerKeys;
  keys.clear();
  triggerKeys.clear();
  int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* man = dispatcher->getManifoldByIndexInternal(i);
    int n = man->getNumContacts();
    // Between two single shapes every point names the same pair: look it up once.
    bool single = !man->getBody0()->getCollisionShape()->isCompound() &&
                  !man->getBody1()->getCollisionShape()->isCompound();
    ColliderSlot *c0 = nullptr, *c1 = nullptr;
    PairKey key;
    bool wasTouching = false;
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = man->getContactPoint(k);
      if (!single || k == 0) {
        c0 = ColliderOf(man->getBody0(), pt.m_index0);
        c1 = ColliderOf(man->getBody1(), pt.m_index1);
        if (!c0 || !c1) continue;
        key = PairKey::Of(c0->seq, c1->seq);
        wasTouching = collisionPairs.Touching(key);
      }
      if (!c0 || !c1) continue;
      bool pushing;
      PointKind kind = Classify(pt, c0, c1, wasTouching, pushing);
      std::vector<PairKey>& into = kind == PointKind::Trigger ? triggerKeys : keys;
      if (kind != PointKind::None && (into.empty() || !(into.back() == key))) into.push_back(key);
    }
  }
  ContactTracker::Changes changes = collisionPairs.Update(keys);

  // Second pass, only when some pair began: its impulse and points.
  if (!changes.began.empty()) {
    std::vector<Collision> forA(changes.began.size()), forB(changes.began.size());
    std::vector<ColliderSlot*> sideA(changes.began.size(), nullptr),
        sideB(changes.began.size(), nullptr);
    for (int i = 0; i < manifolds; ++i) {
      btPersistentManifold* man = dispatcher->getManifoldByIndexInternal(i);
      for (int k = 0; k < man->getNumContacts(); ++k) {
        const btManifoldPoint& pt = man->getContactPoint(k);
        ColliderSlot* c0 = ColliderOf(man->getBody0(), pt.m_index0);
        ColliderSlot* c1 = ColliderOf(man->getBody1(), pt.m_index1);
        if (!c0 || !c1) continue;
        PairKey key = PairKey::Of(c0->seq, c1->seq);
        auto at = std::lower_bound(changes.began.begin(), changes.began.end(), key);
        if (at == changes.began.end() || !(*at == key)) continue;
        bool pushing;
        if (Classify(pt, c0, c1, false, pushing) != PointKind::Collision) continue;
        size_t e = at - changes.began.begin();
        bool zeroFirst = c0->seq < c1->seq;
        btVector3 normal = zeroFirst ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;  // toward side A
        btVector3 onA = zeroFirst ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
        btVector3 onB = zeroFirst ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
        sideA[e] = zeroFirst ? c0 : c1;
        sideB[e] = zeroFirst ? c1 : c0;
        Vector3 impulse = bt::FromBt(normal * pt.getAppliedImpulse());
        forA[e].impulse += impulse;
        forB[e].impulse -= impulse;
        forA[e].contacts.push_back({bt::FromBt(onA), bt::FromBt(normal), pt.getDistance(),
                                    sideA[e]->collider, sideB[e]->collider});
        forB[e].contacts.push_back({bt::FromBt(onB), -bt::FromBt(normal), pt.getDistance(),
                                    sideB[e]->collider, sideA[e]->collider});
      }
    }
    for (size_t e = 0; e < changes.began.size(); ++e) {
      if (!sideA[e]) continue;
      Vector3 va = sideA[e]->body ? sideA[e]->body->velocityBefore : Vector3::zero();
      Vector3 vb = sideB[e]->body ? sideB[e]->body->velocityBefore : Vector3::zero();
      forA[e].relativeVelocity = vb - va;
      forB[e].relativeVelocity = va - vb;
      Ref<Collider> a(sideA[e]->collider), b(sideB[e]->collider);
      collisions.push_back({a, b, std::move(forA[e])});
      collisions.push_back({b, a, std::move(forB[e])});
    }
  }

  ContactTracker::Changes t = triggerPairs.Update(triggerKeys);
  auto add = [&](const PairKey& key, bool enter) {
    ColliderSlot* a = SlotWithSeq(colliders, key.a);
    ColliderSlot* b = SlotWithSeq(colliders, key.b);
    if (!a || !b) return;
    triggers.push_back({Ref<Collider>(a->collider), Ref<Collider>(b->collider), enter});
    triggers.push_back({Ref<Collider>(b->collider), Ref<Collider>(a->collider), enter});
  };
  for (const PairKey& key : t.began) add(key, true);
  for (const PairKey& key : t.ended) add(key, false);
}

}  // namespace rf
