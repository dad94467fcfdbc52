/*
 * Checks a collision dispatcher that passes over some broadphase pairs against Bullet's stock one.
 * Two piles built alike, one on each dispatcher, are stepped side by side and their states
 * compared bit by bit. The count of skippable pairs gathered along the way keeps that comparison
 * from passing merely because no pair ever qualified. A second test puts two balls at chosen gaps
 * and asks CanSkip directly about their one pair.
 */
#include "engine/physics/pair_dispatcher.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace rf::testing {
namespace {

// A bare Bullet world of crates, balls and capsules tumbling onto a floor and each
// other, with the dispatcher chosen by the caller.
struct PileWorld {
  // Both kinds of world are filled by the same calls in the same order, so the dispatcher is the
  // one thing that differs. A change that depends on `skipping` below this choice would spoil the
  // comparison.
  explicit PileWorld(bool skipping) {
    if (skipping)
      dispatcher = std::make_unique<detail::PairDispatcher>(&config);
    else
      dispatcher = std::make_unique<btCollisionDispatcher>(&config);
    world =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
    Add(std::make_unique<btBoxShape>(btVector3(10, 0.5f, 10)), btVector3(0, -0.5f, 0), 0);
    for (int i = 0; i < 24; ++i) {
      // Four columns by six layers; i / 4 is integer division. Body 5 lands at x = 0.45 - 0.7 =
      // -0.25, y = 0.6 + 0.5 = 1.1, z = 0.7 - 0.35 = 0.35. Shape and z both follow i % 3, so each
      // shape starts in its own z row.
      btVector3 at((i % 4) * 0.45f - 0.7f, 0.6f + (i / 4) * 0.5f, (i % 3) * 0.35f - 0.35f);
      if (i % 3 == 0)
        Add(std::make_unique<btBoxShape>(btVector3(0.2f, 0.1f, 0.15f)), at, 1);
      else if (i % 3 == 1)
        Add(std::make_unique<btSphereShape>(0.12f), at, 1);
      else
        Add(std::make_unique<btCapsuleShape>(0.07f, 0.3f), at, 1);
    }
  }
  ~PileWorld() {
    for (auto& b : bodies) world->removeRigidBody(b.get());
  }

  void Add(std::unique_ptr<btCollisionShape> shape, const btVector3& at, btScalar mass) {
    btVector3 inertia(0, 0, 0);
    // Mass 0 marks a static body in Bullet, which must keep zero inertia.
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    // The angles come from the position, so tilts vary yet repeat exactly in both worlds. The
    // floor has x = z = 0 and keeps just the 0.3 radian roll, which makes it a slope.
    btTransform pose(btQuaternion(at.x(), at.z(), 0.3f), at);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = pose;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world->addRigidBody(bodies.back().get());
    // The body holds a raw pointer to the shape; moving the unique_ptr leaves the shape at the
    // same address.
    shapes.push_back(std::move(shape));
  }

  // Every body's pose and velocity, as raw floats.
  std::vector<btScalar> State() const {
    std::vector<btScalar> out;
    for (const auto& b : bodies) {
      const btTransform& t = b->getWorldTransform();
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out.push_back(t.getBasis()[r][c]);
      // Just x, y and z are copied: btVector3 stores a fourth float that is no part of the state
      // and must not reach the bitwise comparison. Each body adds 9 + 9 = 18 values.
      for (const btVector3& v : {t.getOrigin(), b->getLinearVelocity(), b->getAngularVelocity()})
        for (int i = 0; i < 3; ++i) out.push_back(v[i]);
    }
    return out;
  }

  // Pairs the dispatcher would pass over now.
  int SkippablePairs() {
    // Valid only in a world built with skipping = true; otherwise the object is a plain
    // btCollisionDispatcher and this cast is undefined behaviour.
    auto& skipping = static_cast<detail::PairDispatcher&>(*dispatcher);
    btBroadphasePairArray& pairs = world->getPairCache()->getOverlappingPairArray();
    int count = 0;
    for (int i = 0; i < pairs.size(); ++i) count += skipping.CanSkip(pairs[i]);
    return count;
  }

  // Members die in reverse order, so the world goes before the dispatcher, broadphase, solver and
  // config it points to. Bodies and shapes go before the world, which is why the destructor takes
  // the bodies out first.
  btDefaultCollisionConfiguration config;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

TEST(PairDispatcher, SkippingPairsLeavesEveryStepTheSameToTheBit) {
  PileWorld plain(false), skipping(true);
  int skippable = 0;
  for (int step = 0; step < 300; ++step) {
    // Zero substeps makes Bullet take one step of exactly the time given, with no leftover time
    // carried over.
    plain.world->stepSimulation(0.02f, 0, 0.02f);
    skipping.world->stepSimulation(0.02f, 0, 0.02f);
    std::vector<btScalar> a = plain.State(), b = skipping.State();
    // memcmp is stricter than comparing floats: it tells -0 from 0, and it does not fail on NaNs
    // with equal bits.
    ASSERT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(btScalar))) << "step " << step;
    skippable += skipping.SkippablePairs();
  }
  EXPECT_GT(skippable, 0) << "the pile never had a pair to pass over";
}

TEST(PairDispatcher, KeepsPairsThatTouchAreNewOrNearlyTouch) {
  struct Case {
    const char* what;
    btScalar gap;    // between the two balls' surfaces
    bool stepFirst;  // whether the pair has been through the narrow phase once
    bool skipped;
  };
  const Case cases[] = {
      {"apart, seen before", 0.06f, true, true},
      {"apart, never seen", 0.06f, false, false},
      {"within contact distance", 0.0f, true, false},
      {"overlapping", -0.01f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    btDefaultCollisionConfiguration config;
    detail::PairDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btSphereShape ball(0.2f);
    btCollisionObject a, b;
    a.setCollisionShape(&ball);
    b.setCollisionShape(&ball);
    // Centres stand two radii plus the gap apart: 0.4 + 0.06 = 0.46 in the widest case. The gap
    // must stay small enough for the broadphase boxes to overlap, or there is no pair to ask
    // about.
    b.getWorldTransform().setOrigin(btVector3(0.4f + c.gap, 0, 0));
    world.addCollisionObject(&a);
    world.addCollisionObject(&b);
    world.updateAabbs();
    world.getBroadphase()->calculateOverlappingPairs(&dispatcher);
    // Bullet gives a pair its collision algorithm on its first trip through the narrow phase, so
    // without this call the pair has none yet.
    if (c.stepFirst) world.performDiscreteCollisionDetection();
    btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    ASSERT_EQ(1, pairs.size()) << "the boxes should overlap in the broadphase";
    EXPECT_EQ(c.skipped, dispatcher.CanSkip(pairs[0]));
    // The balls are declared after the world and die before it, so they must leave it here.
    world.removeCollisionObject(&a);
    world.removeCollisionObject(&b);
  }
}

}  // namespace
}  // namespace rf::testing
