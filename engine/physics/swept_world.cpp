#include "engine/physics/swept_world.h"

#include "engine/physics/world_internal.h"

namespace rf::detail {

namespace {

// Whether the body moves far enough this step to be swept itself.
bool MovesFast(const btRigidBody& body, btScalar dt) {
  btScalar threshold = body.getCcdSquareMotionThreshold();
  if (!body.isActive() || body.isStaticOrKinematicObject() || threshold <= 0) return false;
  // The step's move as the integration makes it, rounding included.
  const btVector3& from = body.getWorldTransform().getOrigin();
  btVector3 to = from + body.getLinearVelocity() * dt;
  return (to - from).length2() > threshold && body.getCollisionShape()->isConvex();
}

// A moving body is swept against fixed and kinematic solids and against dynamic
// bodies too slow to be swept themselves (a resting crate), relative to their
// motion. Another swept body is left out: its sweep would take this one as
// standing still, so two limbs moving side by side would stop each other dead.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(btRigidBody& me, const btVector3& from, const btVector3& to,
                const PhysicsWorld::Impl& impl, btOverlappingPairCache& pairs,
                btDispatcher& dispatcher, btScalar radius, btScalar dt)
      : ClosestConvexResultCallback(from, to),
        me(me),
        impl(impl),
        pairs(pairs),
        dispatcher(dispatcher),
        radius(radius),
        dt(dt),
        meCollider(ColliderOf(&me, -1)) {
    m_collisionFilterGroup = me.getBroadphaseProxy()->m_collisionFilterGroup;
    m_collisionFilterMask = me.getBroadphaseProxy()->m_collisionFilterMask;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (other == &me || !Meets(*other)) return false;
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    if (!pairs.needsBroadphaseCollision(proxy, me.getBroadphaseProxy())) return false;
    // Joined bodies whose joint turns their collision off are skipped here.
    return dispatcher.needsCollision(&me, other) && dispatcher.needsResponse(&me, other);
  }

  bool Meets(const btCollisionObject& other) const {
    if (other.isStaticOrKinematicObject()) return true;
    const btRigidBody* body = btRigidBody::upcast(&other);
    return body && !MovesFast(*body, dt);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const btCollisionObject* other = r.m_hitCollisionObject;
    if (!other->hasContactResponse()) return 1;
    int child = other->getCollisionShape()->isCompound() && r.m_localShapeInfo
                    ? r.m_localShapeInfo->m_triangleIndex
                    : -1;
    ColliderSlot* hit = ColliderOf(other, child);
    if (meCollider && hit && impl.Ignored(*meCollider->collider, *hit->collider)) return 1;
    // Only motion towards the surface, relative to the other body's own, counts.
    btVector3 motion = m_convexToWorld - m_convexFromWorld;
    if (const btRigidBody* mover = btRigidBody::upcast(other))
      motion -= mover->getLinearVelocity() * dt;
    btVector3 normal = normalInWorld ? r.m_hitNormalLocal
                                     : other->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The sphere sits inside the body, so when it starts the step inside the solid
    // the body already overlaps it and the solver holds that contact; a sweep
    // would stop the body there, step after step.
    if (r.m_hitFraction <= 0 && (m_convexFromWorld - r.m_hitPointLocal).dot(normal) < radius)
      return 1;
    if (normal.dot(motion) >= -allowedPenetration) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }

  btRigidBody& me;
  const PhysicsWorld::Impl& impl;
  btOverlappingPairCache& pairs;
  btDispatcher& dispatcher;
  btScalar radius;  // of the swept sphere
  btScalar dt;
  ColliderSlot* meCollider;
  btScalar allowedPenetration = 0;
};

}  // namespace

bool SweptWorld::NeedsSweep(btRigidBody& body, btScalar dt, btTransform& to) const {
  if (!body.isActive() || body.isStaticOrKinematicObject()) return false;
  body.predictIntegratedTransform(dt, to);  // where the body ends unswept too
  return getDispatchInfo().m_useContinuous && MovesFast(body, dt);
}

SweptWorld::Hit SweptWorld::Sweep(btRigidBody& body, const btTransform& to, btScalar dt) {
  const btTransform& from = body.getWorldTransform();
  SweepCallback cb(body, from.getOrigin(), to.getOrigin(), impl_, *getPairCache(), *m_dispatcher1,
                   body.getCcdSweptSphereRadius(), dt);
  cb.allowedPenetration = getDispatchInfo().m_allowedCcdPenetration;
  btSphereShape sphere(body.getCcdSweptSphereRadius());
  btTransform end(from.getBasis(), to.getOrigin());
  convexSweepTest(&sphere, from, end, cb);
  if (!cb.hasHit() || cb.m_closestHitFraction >= 1) return {};
  return {cb.m_hitCollisionObject, cb.m_closestHitFraction, cb.m_hitNormalWorld};
}

void SweptWorld::createPredictiveContacts(btScalar dt) {
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    body.setHitFraction(1);
    btTransform to;
    if (!NeedsSweep(body, dt, to)) continue;
    Hit hit = Sweep(body, to, dt);
    if (!hit.object) continue;
    const btTransform& from = body.getWorldTransform();
    btVector3 travel = (to.getOrigin() - from.getOrigin()) * hit.fraction;
    btPersistentManifold* manifold = m_dispatcher1->getNewManifold(&body, hit.object);
    m_predictiveManifolds.push_back(manifold);
    btVector3 onB = from.getOrigin() + travel;
    btManifoldPoint point(btVector3(0, 0, 0), hit.object->getWorldTransform().inverse() * onB,
                          hit.normal, travel.dot(-hit.normal));
    btManifoldPoint& added = manifold->getContactPoint(manifold->addManifoldPoint(point, true));
    added.m_combinedRestitution = 0;
    added.m_combinedFriction = gCalculateCombinedFrictionCallback(&body, hit.object);
    added.m_positionWorldOnA = from.getOrigin();
    added.m_positionWorldOnB = onB;
  }
}

void SweptWorld::integrateTransforms(btScalar dt) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    body.setHitFraction(1);
    if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
    btTransform to;
    if (NeedsSweep(body, dt, to)) {
      Hit hit = Sweep(body, to, dt);
      if (hit.object) {
        // Stop at the surface; the contact made there this step turns the body.
        body.predictIntegratedTransform(dt * hit.fraction, to);
        body.setHitFraction(0);
      }
    }
    body.proceedToTransform(to);
  }
}

}  // namespace rf::detail
