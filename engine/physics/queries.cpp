// Ray casts and overlap tests against every collider in the world (soft bodies
// are not colliders), filtered by layer and trigger rules, in a stable order.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/bullet_math.h"
#include "engine/physics/world_internal.h"

namespace rf {

using namespace detail;

namespace {

// Bullet loses precision on very long rays; nothing in a level is farther than this.
constexpr float kLongestRay = 10000.0f;  // metres
constexpr float kTouching = 1e-4f;       // metres: an overlap query counts touching shapes

// A hit in Bullet's terms, kept this way until filtering and sorting are done. The fraction runs
// from 0 at the start of the ray to 1 at its end.
struct RayHitRecord {
  ColliderSlot* collider;
  float fraction;
  btVector3 normal;
};

// Gathers the hits without judging them. needsCollision() replaces Bullet's own group and mask
// test and turns away only soft bodies, so layers and triggers must be filtered afterwards with
// Wanted().
struct AllRayHits : btCollisionWorld::RayResultCallback {
  bool needsCollision(btBroadphaseProxy* p) const override {
    return !(p->m_collisionFilterGroup & kSoft);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // One Bullet object can carry several colliders, so the index in the shape info helps pick the
    // right one; -1 stands for no shape info.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderSlot* c = ColliderOf(r.m_collisionObject, child);
    if (c && c->collider) {
      // Bullet may give the normal in the object's own frame. Only the rotation is applied, since
      // a direction has no position.
      btVector3 n = normalInWorldSpace
                        ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      hits.push_back({c, r.m_hitFraction, n.normalized()});
    }
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // keep looking: every hit is wanted
  }
  std::vector<RayHitRecord> hits;
};

// Gathers the colliders in contact with the query object. A pair can report several contact
// points, and the set keeps each collider once.
struct OverlapHits : btCollisionWorld::ContactResultCallback {
  bool needsCollision(btBroadphaseProxy* p) const override {
    return !(p->m_collisionFilterGroup & kSoft);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // A positive distance is a gap between the shapes. Bullet can report points that are still
    // slightly apart, and those beyond the tolerance are dropped.
    if (cp.getDistance() > kTouching) return 0;
    // The query sphere can be on either side of the pair, so both are looked at and the query
    // itself is skipped.
    for (const btCollisionObjectWrapper* w : {w0, w1}) {
      if (w->getCollisionObject() == query) continue;
      // The slot is read from the shape that was touched; if that shape carries none, the object
      // and child index are used to find it.
      auto* c = static_cast<ColliderSlot*>(w->getCollisionShape()->getUserPointer());
      if (!c) c = ColliderOf(w->getCollisionObject(), w->m_index);
      if (c && c->collider) found.insert(c);
    }
    return 0;
  }
  const btCollisionObject* query = nullptr;
  std::set<ColliderSlot*> found;
};

// Reads c.collider without a null test: the callbacks above record only slots that still have a
// collider.
bool Wanted(const ColliderSlot& c, LayerMask mask, bool triggers) {
  const Collider& col = *c.collider;
  if (!mask.Contains(col.gameObject().layer)) return false;
  return triggers || !col.isTrigger();
}

bool HitsTriggers(QueryTriggerInteraction q, const PhysicsSettings& s) {
  return q == QueryTriggerInteraction::UseGlobal ? s.queriesHitTriggers
                                                 : q == QueryTriggerInteraction::Collide;
}

RaycastHit ToHit(const RayHitRecord& r, Vector3 origin, Vector3 dir, float length) {
  RaycastHit h;
  h.collider = r.collider->collider;
  // The length must be the one the ray was cast with, after the cap: a fraction of 0.25 on a 40
  // metre ray is 10 metres.
  h.distance = r.fraction * length;
  h.point = origin + dir * h.distance;
  h.normal = bt::FromBt(r.normal);
  h.rigidbody = h.collider->attachedRigidbody();
  h.transform = h.rigidbody ? &h.rigidbody->transform() : &h.collider->transform();
  return h;
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  Vector3 dir = direction.normalized();
  // Written as !(maxDistance > 0) so that NaN is refused along with zero and negative distances.
  // Infinity passes and is capped below, which keeps the end point finite.
  if (!origin.finite() || !dir.finite() || dir == Vector3::zero() || !(maxDistance > 0)) return out;
  Sync();
  float length = std::min(maxDistance, kLongestRay);
  btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + dir * length);
  AllRayHits cb;
  impl_->world->rayTest(from, to, cb);
  bool withTriggers = HitsTriggers(triggers, settings_);
  std::vector<RayHitRecord> kept;
  for (auto& h : cb.hits)
    if (Wanted(*h.collider, mask, withTriggers)) kept.push_back(h);
  // Equal distances are settled by creation order, so the result does not hang on the order in
  // which Bullet visits objects.
  std::stable_sort(kept.begin(), kept.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->seq < b.collider->seq;
  });
  for (auto& h : kept) out.push_back(ToHit(h, origin, dir, length));
  return out;
}

// Takes the front of the full list, so filtering and tie-breaking match RaycastAll(). On a miss
// `hit` is left untouched.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers) {
  auto all = RaycastAll(origin, direction, maxDistance, mask, triggers);
  if (all.empty()) return false;
  hit = all.front();
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 centre, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  if (!centre.finite() || !std::isfinite(radius) || radius < 0) return out;
  Sync();
  // A zero radius is allowed and works as a point test, using a tiny sphere.
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The query object is never added to the world; it and its shape live on the stack just for the
  // contactTest() call.
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::ToBt(centre)));
  OverlapHits cb;
  cb.query = &query;
  impl_->world->contactTest(&query, cb);
  bool withTriggers = HitsTriggers(triggers, settings_);
  std::vector<ColliderSlot*> kept;
  for (ColliderSlot* c : cb.found)
    if (Wanted(*c, mask, withTriggers)) kept.push_back(c);
  // The set is ordered by address, which can differ from run to run; sorting by seq makes the
  // order repeatable.
  std::sort(kept.begin(), kept.end(),
            [](const ColliderSlot* a, const ColliderSlot* b) { return a->seq < b->seq; });
  for (ColliderSlot* c : kept) out.push_back(c->collider);
  return out;
}

}  // namespace rf
