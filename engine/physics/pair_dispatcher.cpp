#include "engine/physics/pair_dispatcher.h"

namespace rf::detail {

namespace {

// A little beyond the contact distance, so rounding never hides a point.
constexpr btScalar kGapSlack = btScalar(1e-4);

bool SingleConvex(const btCollisionObject* o) {
  int type = o->getInternalType();
  return (type == btCollisionObject::CO_RIGID_BODY ||
          type == btCollisionObject::CO_COLLISION_OBJECT) &&
         o->getCollisionShape()->isConvex();
}

// A box about the shape's centre that holds all of it: half extents, or false
// for shapes without one at hand.
bool HalfExtents(const btCollisionShape* s, btVector3& half) {
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      half = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      return true;
    case SPHERE_SHAPE_PROXYTYPE: {
      btScalar r = static_cast<const btSphereShape*>(s)->getRadius();
      half.setValue(r, r, r);
      return true;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* capsule = static_cast<const btCapsuleShape*>(s);
      btScalar r = capsule->getRadius();
      half.setValue(r, r, r);
      half[capsule->getUpAxis()] += capsule->getHalfHeight();
      return true;
    }
    default:
      return false;
  }
}

struct Extent {
  const btTransform& pose;
  btVector3 half;
  // How far the box reaches from its centre along unit `axis`.
  btScalar Reach(const btVector3& axis) const {
    const btMatrix3x3& m = pose.getBasis();
    return btFabs(axis.dot(m.getColumn(0))) * half.x() +
           btFabs(axis.dot(m.getColumn(1))) * half.y() +
           btFabs(axis.dot(m.getColumn(2))) * half.z();
  }
};

// Whether the boxes are more than `gap` apart along a world axis or a face axis of either.
bool BoxesApart(const Extent& a, const Extent& b, btScalar gap) {
  btVector3 between = b.pose.getOrigin() - a.pose.getOrigin();
  auto apartAlong = [&](const btVector3& axis) {
    return btFabs(axis.dot(between)) - a.Reach(axis) - b.Reach(axis) > gap;
  };
  static const btVector3 kWorld[3] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
  for (const btVector3& axis : kWorld)
    if (apartAlong(axis)) return true;
  for (int i = 0; i < 3; ++i)
    if (apartAlong(a.pose.getBasis().getColumn(i)) || apartAlong(b.pose.getBasis().getColumn(i)))
      return true;
  return false;
}

// Whether shapes a and b are surely more than `gap` apart.
bool ShapesApart(const btCollisionObject* a, const btCollisionObject* b, btScalar gap) {
  Extent ea{a->getWorldTransform(), {}}, eb{b->getWorldTransform(), {}};
  if (!HalfExtents(a->getCollisionShape(), ea.half) ||
      !HalfExtents(b->getCollisionShape(), eb.half))
    return false;
  return BoxesApart(ea, eb, gap);
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE &&
      static_cast<PairDispatcher&>(dispatcher).CanSkip(pair))
    return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

PairDispatcher::PairDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setNearCallback(&NearCallback);
}

bool PairDispatcher::CanSkip(const btBroadphasePair& pair) {
  // A pair met for the first time makes its algorithm and manifold here: leave it be,
  // so that manifolds come in the order Bullet would make them.
  if (!pair.m_algorithm) return false;
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!SingleConvex(a) || !SingleConvex(b)) return false;
  manifolds_.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds_);
  if (manifolds_.size() != 1) return false;
  const btPersistentManifold& manifold = *manifolds_[0];
  if (manifold.getNumContacts() != 0) return false;
  return ShapesApart(a, b, manifold.getContactBreakingThreshold() + kGapSlack);
}

}  // namespace rf::detail
