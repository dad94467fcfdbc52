/*
 * Builds a second Bullet world from the present state of a running one and steps it on its own.
 * The constructor makes the Bullet parts, copies the world settings, then the objects, and last
 * the constraints, which need the map from source objects to copied bodies. Soft bodies come
 * afterwards through AddSoftBall, which needs a world built with softBodies set. Collision shapes
 * are borrowed, so the source's shapes must outlive the copy.
 */
#include "bench/physics/bullet_clone.h"

#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>

#include <algorithm>
#include <map>

#include "engine/physics/island_solver.h"
#include "engine/physics/pair_dispatcher.h"

namespace rf::bench {

namespace {

// Bullet keeps mass and inertia as inverses but is constructed from plain values, so both are
// inverted back: an inverse mass of 0.25 gives 4. An inverse of 0 means immovable and is passed on
// as 0, which Bullet reads the same way.
std::unique_ptr<btRigidBody> CloneBody(const btRigidBody& b) {
  btVector3 inv = b.getInvInertiaDiagLocal();
  btVector3 inertia(inv.x() ? 1 / inv.x() : 0, inv.y() ? 1 / inv.y() : 0,
                    inv.z() ? 1 / inv.z() : 0);
  float mass = b.getInvMass() ? 1 / b.getInvMass() : 0;
  btRigidBody::btRigidBodyConstructionInfo info(
      mass, nullptr, const_cast<btCollisionShape*>(b.getCollisionShape()), inertia);
  auto out = std::make_unique<btRigidBody>(info);
  out->setWorldTransform(b.getWorldTransform());
  // Construction left this transform at identity. With continuous collision on, Bullet stretches a
  // moving body's box to cover it, so it must follow the world transform.
  out->setInterpolationWorldTransform(b.getWorldTransform());
  out->setCollisionFlags(b.getCollisionFlags());
  out->setLinearVelocity(b.getLinearVelocity());
  out->setAngularVelocity(b.getAngularVelocity());
  out->setDamping(b.getLinearDamping(), b.getAngularDamping());
  out->setLinearFactor(b.getLinearFactor());
  out->setAngularFactor(b.getAngularFactor());
  out->setFriction(b.getFriction());
  out->setRestitution(b.getRestitution());
  out->setSleepingThresholds(b.getLinearSleepingThreshold(), b.getAngularSleepingThreshold());
  out->setCcdMotionThreshold(b.getCcdMotionThreshold());
  out->setCcdSweptSphereRadius(b.getCcdSweptSphereRadius());
  // Must be set before the body joins a world: addRigidBody gives a dynamic body the world's
  // gravity unless these flags disable that, and then the body's own gravity, set below, stays.
  out->setFlags(b.getFlags());
  out->setGravity(b.getGravity());
  out->forceActivationState(b.getActivationState());
  return out;
}

// Returns null for other joint types, which the caller skips. The type test is what makes the
// unchecked cast valid, as btFixedConstraint derives from the 6-dof spring class. The copy keeps
// references to both bodies.
std::unique_ptr<btTypedConstraint> CloneConstraint(btTypedConstraint& c, btRigidBody& a,
                                                   btRigidBody& b) {
  if (c.getConstraintType() != D6_SPRING_2_CONSTRAINT_TYPE &&
      c.getConstraintType() != FIXED_CONSTRAINT_TYPE)
    return nullptr;
  auto& six = static_cast<btGeneric6DofSpring2Constraint&>(c);
  auto out = std::make_unique<btGeneric6DofSpring2Constraint>(
      a, b, six.getFrameOffsetA(), six.getFrameOffsetB(), six.getRotationOrder());
  // Assigning whole motor objects carries limits, springs and drive settings together.
  for (int i = 0; i < 3; ++i) {
    const btRotationalLimitMotor2& r = *six.getRotationalLimitMotor(i);
    *out->getRotationalLimitMotor(i) = r;
  }
  *out->getTranslationalLimitMotor() = *six.getTranslationalLimitMotor();
  return out;
}

}  // namespace

RawWorld::RawWorld(btDiscreteDynamicsWorld& source, bool softBodies) {
  if (softBodies)
    config_ = std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>();
  else
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
  // The same dispatcher as the source, which passes over pairs that cannot touch.
  dispatcher_ = std::make_unique<rf::detail::PairDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  // The same solver as the source, with its iterations by island.
  auto solver = std::make_unique<rf::detail::IslandSolver>();
  // With another kind of solver in the source, the new one keeps its default setting.
  if (auto* ours = dynamic_cast<rf::detail::IslandSolver*>(source.getConstraintSolver()))
    solver->setSolving(ours->solving());
  solver_ = std::move(solver);
  if (softBodies) {
    auto soft = std::make_unique<btSoftRigidDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                           solver_.get(), config_.get());
    soft_ = soft.get();
    if (auto* from = dynamic_cast<btSoftRigidDynamicsWorld*>(&source)) {
      // Soft bodies take gravity and air density from this record, not from the world's own
      // gravity. The distance cells are cached at one voxel size, so the table is emptied after
      // the size is set.
      btSoftBodyWorldInfo& info = soft_->getWorldInfo();
      info.m_gravity = from->getWorldInfo().m_gravity;
      info.air_density = from->getWorldInfo().air_density;
      info.m_sparsesdf.setDefaultVoxelsz(from->getWorldInfo().m_sparsesdf.m_defaultVoxelsz);
      info.m_sparsesdf.Reset();
    }
    world_ = std::move(soft);
  } else {
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
  }
  // Set before any body is added, since addRigidBody hands this gravity on.
  world_->setGravity(source.getGravity());
  world_->getSolverInfo() = source.getSolverInfo();
  // By default Bullet recomputes every object's box each step, sleeping ones too; now only active
  // ones are refreshed.
  world_->setForceUpdateAllAabbs(false);
  std::map<const btCollisionObject*, btRigidBody*> bodies;
  auto& objs = source.getCollisionObjectArray();
  for (int i = 0; i < objs.size(); ++i) {
    const btCollisionObject* o = objs[i];
    if (o->getInternalType() == btCollisionObject::CO_SOFT_BODY) continue;
    int group = o->getBroadphaseHandle()->m_collisionFilterGroup;
    int mask = o->getBroadphaseHandle()->m_collisionFilterMask;
    if (const btRigidBody* rb = btRigidBody::upcast(o)) {
      auto copy = CloneBody(*rb);
      bodies[o] = copy.get();
      world_->addRigidBody(copy.get(), group, mask);
      objects_.push_back(std::move(copy));
    } else {
      auto copy = std::make_unique<btCollisionObject>();
      copy->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
      copy->setWorldTransform(o->getWorldTransform());
      copy->setCollisionFlags(o->getCollisionFlags());
      copy->setFriction(o->getFriction());
      copy->setRestitution(o->getRestitution());
      world_->addCollisionObject(copy.get(), group, mask);
      copy->forceActivationState(o->getActivationState());
      objects_.push_back(std::move(copy));
    }
  }
  for (int i = 0; i < source.getNumConstraints(); ++i) {
    btTypedConstraint& c = *source.getConstraint(i);
    // A joint end that is not among the copied bodies, such as Bullet's shared fixed body, becomes
    // that fixed body, which ties the joint to the world.
    auto find = [&](btRigidBody& b) -> btRigidBody& {
      auto it = bodies.find(&b);
      return it == bodies.end() ? btTypedConstraint::getFixedBody() : *it->second;
    };
    auto copy = CloneConstraint(c, find(c.getRigidBodyA()), find(c.getRigidBodyB()));
    if (!copy) continue;
    // The true turns off collision between the two joined bodies.
    world_->addConstraint(copy.get(), true);
    // Lists each movable body once, however many joints hold it: a chain A-B-C with two joints
    // gives three entries, not four.
    for (btRigidBody* b : {&copy->getRigidBodyA(), &copy->getRigidBodyB()})
      if (b->getInvMass() > 0 && std::find(jointed_.begin(), jointed_.end(), b) == jointed_.end())
        jointed_.push_back(b);
    constraints_.push_back(std::move(copy));
  }
}

// Builds the ball at rest first, then lays the live state over it. Node i here must match node i
// of the source, so the source must come from the same helper: 131 nodes there means asking for
// 128 here.
void RawWorld::AddSoftBall(const btSoftBody& source, const btTransform& restPose, btVector3 radii) {
  btSoftBodyWorldInfo& info = soft_->getWorldInfo();
  const int count = source.m_nodes.size() - 3;  // the helper adds three to what it is asked
  auto body = std::unique_ptr<btSoftBody>(
      btSoftBodyHelpers::CreateEllipsoid(info, btVector3(0, 0, 0), radii, count));
  body->m_materials[0]->m_kLST = source.m_materials[0]->m_kLST;
  body->m_cfg = source.m_cfg;
  body->getCollisionShape()->setMargin(source.getCollisionShape()->getMargin());
  body->setTotalMass(source.getTotalMass(), false);
  body->transform(restPose);
  // Records the present node positions as the rest shape. Done after the nodes below are
  // overwritten, it would take the deformed ball for the rest shape.
  body->setPose(true, body->m_cfg.kMT > 0);
  for (int i = 0; i < body->m_nodes.size(); ++i) {
    btSoftBody::Node& n = body->m_nodes[i];
    const btSoftBody::Node& from = source.m_nodes[i];
    n.m_x = from.m_x;
    n.m_q = from.m_q;
    n.m_v = from.m_v;
  }
  // The soft body's shape reports these bounds as its box, so they must fit the copied nodes
  // before the broadphase takes the body.
  body->updateBounds();
  const btBroadphaseProxy* proxy = source.getBroadphaseHandle();
  soft_->addSoftBody(body.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
  softBodies_.push_back(std::move(body));
}

void RawWorld::Step(float dt) {
  // With 0 substeps Bullet takes one step of exactly dt, with no time carried over between calls.
  world_->stepSimulation(dt, 0, dt);
  // Drops cached distance cells that have gone unused for a while; stepping does not do this
  // itself.
  if (soft_ && !softBodies_.empty()) soft_->getWorldInfo().m_sparsesdf.GarbageCollect();
}

void RawWorld::WakeRagdolls() {
  // activate() also zeroes the sleep timer, so a call before each step keeps these bodies from
  // dozing off.
  for (btRigidBody* b : jointed_) b->activate();
}

// The vectors are declared after world_ and so are freed before it; without these removals the
// world would be left with dangling pointers. Constraints leave before the bodies they refer to.
RawWorld::~RawWorld() {
  for (auto& s : softBodies_) soft_->removeSoftBody(s.get());
  for (auto& c : constraints_) world_->removeConstraint(c.get());
  for (auto& o : objects_) world_->removeCollisionObject(o.get());
}

}  // namespace rf::bench
