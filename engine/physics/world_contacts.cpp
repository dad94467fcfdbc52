// After a step: which collider pairs touch, which began and ended, and for the
// ones that began the impulse and points the messages carry.
#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collision.h"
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

bool IsDynamic(const ColliderSlot* c) { return c->body && !c->body->rb->isKinematic(); }

PairFacts FactsOf(const ColliderSlot* c0, const ColliderSlot* c1) {
  PairFacts f;
  f.valid = c0 && c1 && c0 != c1 && c0->collider && c1->collider;
  if (!f.valid) return f;
  f.trigger = c0->trigger || c1->trigger;
  f.anyBody = c0->body || c1->body;
  f.anyDynamic = IsDynamic(c0) || IsDynamic(c1);
  return f;
}

// What a contact point means for the messages: nothing, a trigger overlap, or a collision contact.
enum class PointKind { None, Trigger, Collision };

PointKind Classify(const btManifoldPoint& pt, const PairFacts& f, bool wasTouching) {
  if (!f.valid) return PointKind::None;
  float distance = pt.getDistance();
  if (f.trigger) return distance <= 0 && f.anyBody ? PointKind::Trigger : PointKind::None;
  if (!(distance <= kTouchDistance)) return PointKind::None;
  // Close enough: it touches if it did, overlaps, or the solver pushed on it.
  if (!wasTouching && !(distance < 0) && !(pt.getAppliedImpulse() > 0)) return PointKind::None;
  return f.anyDynamic ? PointKind::Collision : PointKind::None;
}

// The colliders behind a manifold of two single shapes, which every point shares.
ManifoldMemo MemoOf(const btCollisionObject* o0, const btCollisionObject* o1, uint64_t epoch) {
  ManifoldMemo m;
  m.body0 = o0;
  m.body1 = o1;
  m.epoch = epoch;
  m.single = !o0->getCollisionShape()->isCompound() && !o1->getCollisionShape()->isCompound();
  if (!m.single) return m;
  ColliderSlot* c0 = ColliderOf(o0, 0);
  ColliderSlot* c1 = ColliderOf(o1, 0);
  if (!c0 || !c1) return m;  // facts stay invalid: no point counts
  m.key = PairKey::Of(c0->seq, c1->seq);
  m.facts = FactsOf(c0, c1);
  return m;
}

void AddKey(std::vector<PairKey>& keys, std::vector<PairKey>& triggerKeys, PointKind kind,
            const PairKey& key) {
  if (kind == PointKind::None) return;
  std::vector<PairKey>& into = kind == PointKind::Trigger ? triggerKeys : keys;
  if (into.empty() || !(into.back() == key)) into.push_back(key);
}

// The colliders behind a manifold point's child shapes, as last looked up.
struct ChildPair {
  int index0 = -2, index1 = -2;  // no child index is below -1
  bool found = false;
  PairKey key;
  PairFacts facts;
  bool wasTouching = false;
};

ColliderSlot* SlotWithSeq(const std::vector<std::unique_ptr<ColliderSlot>>& colliders,
                          uint64_t seq) {
  auto it = std::lower_bound(
      colliders.begin(), colliders.end(), seq,
      [](const std::unique_ptr<ColliderSlot>& c, uint64_t s) { return c->seq < s; });
  return it != colliders.end() && (*it)->seq == seq ? it->get() : nullptr;
}

}  // namespace

void PhysicsWorld::Impl::GatherTouching(std::vector<PairKey>& keys,
                                        std::vector<PairKey>& triggerKeys) {
  int manifolds = dispatcher->getNumManifolds();
  manifoldMemo.resize(manifolds);
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* man = dispatcher->getManifoldByIndexInternal(i);
    int n = man->getNumContacts();
    if (n == 0) continue;  // most pairs of a ragdoll only share a box
    const btCollisionObject* o0 = man->getBody0();
    const btCollisionObject* o1 = man->getBody1();
    ManifoldMemo& memo = manifoldMemo[i];
    if (memo.body0 != o0 || memo.body1 != o1 || memo.epoch != pairsEpoch)
      memo = MemoOf(o0, o1, pairsEpoch);
    if (memo.single) {
      // Between two single shapes every point names the same pair: the first
      // point that counts settles it.
      if (!memo.facts.valid) continue;
      if (memo.touchVersion != collisionPairs.version()) {
        memo.wasTouching = collisionPairs.Touching(memo.key);
        memo.touchVersion = collisionPairs.version();
      }
      for (int k = 0; k < n; ++k) {
        PointKind kind = Classify(man->getContactPoint(k), memo.facts, memo.wasTouching);
        if (kind == PointKind::None) continue;
        AddKey(keys, triggerKeys, kind, memo.key);
        break;
      }
      continue;
    }
    // Points of one manifold mostly share their child shapes: the pair is found
    // again only when they change.
    ChildPair pair;
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = man->getContactPoint(k);
      if (pt.m_index0 != pair.index0 || pt.m_index1 != pair.index1) {
        pair = ChildPair();
        pair.index0 = pt.m_index0;
        pair.index1 = pt.m_index1;
        ColliderSlot* c0 = ColliderOf(o0, pt.m_index0);
        ColliderSlot* c1 = ColliderOf(o1, pt.m_index1);
        pair.found = c0 && c1;
        if (!pair.found) continue;
        pair.key = PairKey::Of(c0->seq, c1->seq);
        pair.facts = FactsOf(c0, c1);
        pair.wasTouching = collisionPairs.Touching(pair.key);
      }
      if (pair.found)
        AddKey(keys, triggerKeys, Classify(pt, pair.facts, pair.wasTouching), pair.key);
    }
  }
}

PendingCollision& StepMessages::AddCollision() {
  if (collisionCount == collisions.size()) collisions.emplace_back();
  PendingCollision& c = collisions[collisionCount++];
  std::vector<ContactPoint> room = std::move(c.data.contacts);
  room.clear();
  c = PendingCollision();
  c.data.contacts = std::move(room);
  return c;
}

void StepMessages::Clear() {
  for (size_t i = 0; i < collisionCount; ++i) {
    collisions[i].self.reset();
    collisions[i].other.reset();
  }
  collisionCount = 0;
  triggers.clear();
  breaks.clear();
  receivers.clear();
  constantForces.clear();
}

void PhysicsWorld::Impl::GatherContacts(StepMessages& out) {
  // First pass: which pairs touch. Most of them touched before and need nothing more.
  std::vector<PairKey>& keys = scratchKeys;
  std::vector<PairKey>& triggerKeys = scratchTriggerKeys;
  keys.clear();
  triggerKeys.clear();
  GatherTouching(keys, triggerKeys);
  const ContactTracker::Changes& changes = collisionPairs.Update(keys);

  // Second pass, only when some pair began: its impulse and points, each pair's two
  // sides side by side in the collisions (A at 2e, B at 2e + 1).
  if (!changes.began.empty()) {
    const size_t first = out.collisionCount;
    std::vector<ColliderSlot*>& sideA = out.sideA;
    std::vector<ColliderSlot*>& sideB = out.sideB;
    sideA.assign(changes.began.size(), nullptr);
    sideB.assign(changes.began.size(), nullptr);
    for (size_t e = 0; e < 2 * changes.began.size(); ++e) out.AddCollision();
    auto forA = [&](size_t e) -> Collision& { return out.collisions[first + 2 * e].data; };
    auto forB = [&](size_t e) -> Collision& { return out.collisions[first + 2 * e + 1].data; };
    int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      btPersistentManifold* man = dispatcher->getManifoldByIndexInternal(i);
      int n = man->getNumContacts();
      for (int k = 0; k < n; ++k) {
        const btManifoldPoint& pt = man->getContactPoint(k);
        ColliderSlot* c0 = ColliderOf(man->getBody0(), pt.m_index0);
        ColliderSlot* c1 = ColliderOf(man->getBody1(), pt.m_index1);
        if (!c0 || !c1) continue;
        PairKey key = PairKey::Of(c0->seq, c1->seq);
        auto at = std::lower_bound(changes.began.begin(), changes.began.end(), key);
        if (at == changes.began.end() || !(*at == key)) continue;
        if (Classify(pt, FactsOf(c0, c1), false) != PointKind::Collision) continue;
        size_t e = at - changes.began.begin();
        bool zeroFirst = c0->seq < c1->seq;
        btVector3 normal = zeroFirst ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;  // toward side A
        btVector3 onA = zeroFirst ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
        btVector3 onB = zeroFirst ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
        sideA[e] = zeroFirst ? c0 : c1;
        sideB[e] = zeroFirst ? c1 : c0;
        Vector3 impulse = bt::FromBt(normal * pt.getAppliedImpulse());
        forA(e).impulse += impulse;
        forB(e).impulse -= impulse;
        forA(e).contacts.push_back({bt::FromBt(onA), bt::FromBt(normal), pt.getDistance(),
                                    sideA[e]->collider, sideB[e]->collider});
        forB(e).contacts.push_back({bt::FromBt(onB), -bt::FromBt(normal), pt.getDistance(),
                                    sideB[e]->collider, sideA[e]->collider});
      }
    }
    for (size_t e = 0; e < changes.began.size(); ++e) {
      if (!sideA[e]) continue;  // no point counted: its two entries stay empty and are passed by
      Vector3 va = sideA[e]->body ? sideA[e]->body->velocityBefore : Vector3::zero();
      Vector3 vb = sideB[e]->body ? sideB[e]->body->velocityBefore : Vector3::zero();
      forA(e).relativeVelocity = vb - va;
      forB(e).relativeVelocity = va - vb;
      PendingCollision& a = out.collisions[first + 2 * e];
      PendingCollision& b = out.collisions[first + 2 * e + 1];
      a.self = b.other = Ref<Collider>(sideA[e]->collider);
      a.other = b.self = Ref<Collider>(sideB[e]->collider);
    }
  }

  const ContactTracker::Changes& t = triggerPairs.Update(triggerKeys);
  std::vector<PendingTrigger>& triggers = out.triggers;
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
