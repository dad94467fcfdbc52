/*
 * Holds the island solver to Bullet's stock sequential impulse solver, bit for bit, at two levels.
 * The first test turns the same bodies and joints into solver rows both ways and compares the raw
 * bytes. The second drops identical scenes in two worlds, one solved by IslandSolver and one by a
 * subclass that calls Bullet's row set-up and sweeps, and compares the state after each step.
 * Limbs supplies the jointed bodies to both tests, and Drop puts them into a world.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/island_solver.h"

namespace rf::testing {
namespace {

// Makes an island's joint rows both ways from the same state: the island
// solver's own and Bullet's.
class RowMaker : public detail::IslandSolver {
 public:
  using Rows = std::vector<unsigned char>;
  struct Both {
    Rows ours, bullets;
  };

  // Bodies are converted first because joint rows refer to solver bodies by index. Both passes
  // then work from the same solver bodies and joint objects, so indices and pointers stored in the
  // rows can agree.
  Both Make(std::vector<btCollisionObject*> bodies, std::vector<btTypedConstraint*> joints,
            const btContactSolverInfo& info) {
    m_fixedBodyId = -1;
    m_maxOverrideNumSolverIterations = 0;
    convertBodies(bodies.data(), static_cast<int>(bodies.size()), info);
    Both out;
    convertJoints(joints.data(), static_cast<int>(joints.size()), info);
    out.ours = Bytes();
    int oursMax = m_maxOverrideNumSolverIterations;
    // The row set-up raises this as a running maximum. Left at the first pass's value, it would
    // hide a smaller result from the second.
    m_maxOverrideNumSolverIterations = 0;
    btSequentialImpulseConstraintSolver::convertJoints(joints.data(),
                                                       static_cast<int>(joints.size()), info);
    out.bullets = Bytes();
    EXPECT_EQ(oursMax, m_maxOverrideNumSolverIterations);
    return out;
  }

 private:
  // Copies the bytes out, since the second pass fills the same pool again. Taking the address of
  // element 0 needs at least one row in the pool.
  Rows Bytes() const {
    const auto* p = reinterpret_cast<const unsigned char*>(&m_tmpSolverNonContactConstraintPool[0]);
    return Rows(p, p + m_tmpSolverNonContactConstraintPool.size() * sizeof(btSolverConstraint));
  }
};

// A few moving, spinning limbs under gravity and a push, joined every way the
// game joins bodies, some near their limits, one to the world.
struct Limbs {
  // Destruction runs against the order of declaration: the joints go before the bodies they refer
  // to, and the bodies before their shared shape.
  std::unique_ptr<btCapsuleShape> shape = std::make_unique<btCapsuleShape>(0.05f, 0.3f);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;

  // Mass, pose and motion all vary with i, so rows built from the wrong body would show: limb 2
  // has mass 3.5 and its centre at (0.2, 1.7, -0.1). The returned reference stays valid as the
  // list grows, because the vector holds pointers.
  btRigidBody& Limb(int i) {
    btVector3 inertia;
    shape->calculateLocalInertia(1.5f + i, inertia);
    auto body = std::make_unique<btRigidBody>(1.5f + i, nullptr, shape.get(), inertia);
    btTransform pose(btQuaternion(btVector3(1, 0.3f * i, 0.2f).normalized(), 0.4f * i),
                     btVector3(0.1f * i, 1 + 0.35f * i, -0.05f * i));
    body->setCenterOfMassTransform(pose);
    body->setLinearVelocity(btVector3(0.3f * i, -1.2f, 0.7f));
    body->setAngularVelocity(btVector3(2.0f - i, 0.5f * i, 1.1f));
    body->setGravity(btVector3(0, -9.81f, 0));
    // No world steps these bodies in the row test, so gravity has to be added to the total force
    // by hand.
    body->applyGravity();
    body->applyCentralForce(btVector3(4.0f * i, 0, -3));
    body->applyTorque(btVector3(0.2f, -0.1f * i, 0.05f));
    // Removes the angular response about world y, so the rows must respect a factor that differs
    // by axis.
    if (i == 3) body->setAngularFactor(btVector3(1, 0, 1));
    body->updateInertiaTensor();
    bodies.push_back(std::move(body));
    return *bodies.back();
  }

  btTransform Frame(float y) {
    return btTransform(btQuaternion::getIdentity(), btVector3(0, y, 0));
  }

  btGeneric6DofSpring2Constraint& Muscle(btRigidBody& a, btRigidBody& b) {
    auto j = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, Frame(0.2f), Frame(-0.2f));
    // Equal lower and upper limits lock an axis, so the two frames are held together at a point.
    j->setLinearLowerLimit(btVector3(0, 0, 0));
    j->setLinearUpperLimit(btVector3(0, 0, 0));
    j->setAngularLowerLimit(btVector3(-0.1f, -0.6f, -1.2f));  // x sits past its limit
    j->setAngularUpperLimit(btVector3(0.05f, 0.6f, 1.2f));
    // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5.
    for (int axis = 3; axis < 6; ++axis) {
      j->enableMotor(axis, true);
      j->setServo(axis, true);
      j->setServoTarget(axis, 0.3f);
      j->setTargetVelocity(axis, 4);
      j->setMaxMotorForce(axis, 25);
    }
    for (int axis = 0; axis < 3; ++axis) j->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
    joints.push_back(std::move(j));
    return static_cast<btGeneric6DofSpring2Constraint&>(*joints.back());
  }

  Limbs() {
    for (int i = 0; i < 5; ++i) Limb(i);
    Muscle(*bodies[0], *bodies[1]);
    Muscle(*bodies[1], *bodies[2]).setBreakingImpulseThreshold(0.5f);  // clamps its rows
    Muscle(*bodies[2], *bodies[3]);
    // A disabled joint adds no rows, so the joints after it must still find their right place in
    // the pool.
    Muscle(*bodies[3], *bodies[4]).setEnabled(false);
    joints.push_back(std::make_unique<btGeneric6DofSpring2Constraint>(*bodies[0], Frame(-0.2f)));
    joints.push_back(std::make_unique<btPoint2PointConstraint>(
        *bodies[2], *bodies[4], btVector3(0, 0.2f, 0), btVector3(0, -0.2f, 0)));
    auto hinge = std::make_unique<btHingeConstraint>(*bodies[1], *bodies[3], btVector3(0, 0.2f, 0),
                                                     btVector3(0, -0.2f, 0), btVector3(1, 0, 0),
                                                     btVector3(1, 0, 0));
    hinge->setLimit(-0.2f, 0.2f);
    // Higher than the test's 8 iterations, so the maximum that Make compares is 30 and not just
    // the common count.
    hinge->setOverrideNumSolverIterations(30);
    joints.push_back(std::move(hinge));
  }

  std::vector<btCollisionObject*> BodyList() {
    std::vector<btCollisionObject*> out;
    for (auto& b : bodies) out.push_back(b.get());
    return out;
  }
  std::vector<btTypedConstraint*> JointList() {
    std::vector<btTypedConstraint*> out;
    for (auto& j : joints) out.push_back(j.get());
    return out;
  }
};

TEST(JointRows, AreBulletsOwnToTheBit) {
  Limbs limbs;
  btContactSolverInfo info;
  info.m_timeStep = 0.02f;
  info.m_numIterations = 8;
  info.m_damping = 0.9f;  // the row set-up reads it; Bullet's default 1 would hide a slip
  RowMaker maker;
  RowMaker::Both rows = maker.Make(limbs.BodyList(), limbs.JointList(), info);
  ASSERT_FALSE(rows.bullets.empty());
  ASSERT_EQ(rows.ours.size(), rows.bullets.size());
  for (size_t at = 0; at < rows.ours.size(); at += sizeof(btSolverConstraint))
    EXPECT_EQ(0, std::memcmp(&rows.ours[at], &rows.bullets[at], sizeof(btSolverConstraint)))
        << "row " << at / sizeof(btSolverConstraint);
}

// The island solver with Bullet's own row set-up and sweeps, to hold ours against.
class BulletsOwnSweeps : public detail::IslandSolver {
 protected:
  // The qualified call passes over IslandSolver's override. Whatever else IslandSolver does stays
  // in force, so the two solvers differ in just this step and the sweep below.
  void convertJoints(btTypedConstraint** joints, int count,
                     const btContactSolverInfo& info) override {
    btSequentialImpulseConstraintSolver::convertJoints(joints, count, info);
  }
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds,
                                btTypedConstraint** joints, int numJoints,
                                const btContactSolverInfo& info, btIDebugDraw* draw) override {
    return btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, numBodies, manifolds, numManifolds, joints, numJoints, info, draw);
  }
};

// The limbs dropped on a floor beside a rolling ball and a cone-twist pair, in a
// bare Bullet world solved by `solver`.
struct Drop {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  std::unique_ptr<detail::IslandSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btBoxShape floorShape{btVector3(10, 0.5f, 10)};
  btSphereShape ballShape{0.3f};
  btRigidBody floor{0, nullptr, &floorShape};
  std::unique_ptr<btRigidBody> ball;
  Limbs limbs;

  explicit Drop(std::unique_ptr<detail::IslandSolver> s) : solver(std::move(s)) {
    world =
        std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, solver.get(), &config);
    // Bullet gathers small islands into one solver call until the batch is large enough. A size of
    // 1 hands over each island by itself.
    world->getSolverInfo().m_minimumSolverBatchSize = 1;
    // With a half height of 0.5 the floor's top lies at y = 0, so the ball of radius 0.3 centred
    // at y = 0.3 starts out just touching it.
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world->addRigidBody(&floor);
    btVector3 inertia;
    ballShape.calculateLocalInertia(2, inertia);
    ball = std::make_unique<btRigidBody>(2, nullptr, &ballShape, inertia);
    ball->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), btVector3(1, 0.3f, 0)));
    ball->setLinearVelocity(btVector3(-2, 0, 0.5f));
    ball->setRollingFriction(0.05f);
    world->addRigidBody(ball.get());
    // Kept in the limbs' own list, so the loops that add and remove joints cover it as well.
    limbs.joints.push_back(std::make_unique<btConeTwistConstraint>(
        *limbs.bodies[4], *limbs.bodies[0], limbs.Frame(0.2f), limbs.Frame(-0.2f)));
    for (auto& b : limbs.bodies) {
      // Clears the gravity and pushes that Limb applied for the row test. The world applies its
      // own gravity when it steps.
      b->clearForces();
      world->addRigidBody(b.get());
    }
    for (auto& j : limbs.joints) world->addConstraint(j.get(), true);
  }
  // Joints leave before the bodies they link. All must leave here, because the world is declared
  // before the ball and limbs and so is destroyed after them, and its destructor still visits the
  // bodies it holds.
  ~Drop() {
    for (auto& j : limbs.joints) world->removeConstraint(j.get());
    for (auto& b : limbs.bodies) world->removeRigidBody(b.get());
    world->removeRigidBody(ball.get());
    world->removeRigidBody(&floor);
  }
  // Gives 18 floats for each of six bodies, 108 in all. Copying x, y and z one by one leaves out
  // btVector3's fourth component, which is no part of the motion. The floor is static and is left
  // out.
  std::vector<float> State() {
    std::vector<float> out;
    auto add = [&out](const btVector3& v) { out.insert(out.end(), {v.x(), v.y(), v.z()}); };
    for (btRigidBody* b : {limbs.bodies[0].get(), limbs.bodies[1].get(), limbs.bodies[2].get(),
                           limbs.bodies[3].get(), limbs.bodies[4].get(), ball.get()}) {
      add(b->getWorldTransform().getOrigin());
      const btMatrix3x3& m = b->getWorldTransform().getBasis();
      for (int r = 0; r < 3; ++r) add(m[r]);
      add(b->getLinearVelocity());
      add(b->getAngularVelocity());
    }
    return out;
  }
};

TEST(JointRows, AFallWithContactsAndFrictionGoesAsBulletsOwnSweepsToTheBit) {
  Drop ours(std::make_unique<detail::IslandSolver>());
  Drop bullets(std::make_unique<BulletsOwnSweeps>());
  int touching = 0;  // steps with contacts, so that contact and friction rows were solved
  for (int step = 0; step < 120; ++step) {
    // With a substep limit of 0 Bullet takes one step of the whole 0.02, so no time is carried
    // over or interpolated.
    ours.world->stepSimulation(0.02f, 0, 0.02f);
    bullets.world->stepSimulation(0.02f, 0, 0.02f);
    std::vector<float> a = ours.State(), b = bullets.State();
    ASSERT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float))) << "step " << step;
    // A manifold can exist without holding a contact point, so points are counted and not
    // manifolds.
    int points = 0;
    for (int m = 0; m < ours.dispatcher.getNumManifolds(); ++m)
      points += ours.dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
    touching += points > 0;
  }
  EXPECT_GT(touching, 60);
}

}  // namespace
}  // namespace rf::testing
