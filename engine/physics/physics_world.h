// The physics system: one Bullet world, stepped once per fixed step, with the
// bookkeeping that turns Bullet's contacts into collision and trigger messages.
//
// One fixed step, in order: bring Bullet up to date with the components (new or
// changed colliders, bodies, joints), move static colliders, triggers and
// kinematic bodies to their transforms, let step listeners (the puppet kit) act,
// apply the accumulated forces, step Bullet once, write dynamic poses back
// (parents first), then send OnCollisionEnter, OnTriggerEnter, OnTriggerExit and
// OnJointBreak in a stable order (by collider creation order).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/layers.h"
#include "engine/physics/settings.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btSoftBody;
struct btSoftBodyWorldInfo;

namespace rf {

class Collider;
class Rigidbody;
class Joint;
class WheelCollider;
class ConstantForce;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
  Vector3 point;   // world
  Vector3 normal;  // world, out of the surface hit
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;  // the body's, else the collider's
};

// Kits that act on bodies every step (the puppet's pins and muscles).
class StepListener {
 public:
  virtual ~StepListener() = default;
  virtual void OnFrameBegin() {}
  // After every FixedUpdate of the step, before the forces are applied.
  virtual void BeforeStep(float /*dt*/) {}
  // After the poses are written back, before the contact messages.
  virtual void AfterStep(float /*dt*/) {}
};

// What the soft-body solver shares between its bodies.
struct SoftBodySettings {
  float contactCellSize = 0.1f;  // metres: the grid solids are sampled on for soft contacts
  float airDensity = 1.2f;       // kg per cubic metre
};

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(PhysicsSettings settings = {});
  ~PhysicsWorld() override;

  const PhysicsSettings& settings() const { return settings_; }
  // Also sets the engine's fixed step when an engine is running.
  void ApplySettings(const PhysicsSettings& s);
  Vector3 gravity() const { return settings_.gravity; }
  void setGravity(Vector3 g);

  void BeginFrame() override;
  void FixedStep(float dt) override;
  void OnDestroyObject(GameObject& go) override;

  void AddStepListener(StepListener& l);
  void RemoveStepListener(StepListener& l);

  // --- queries (see rf::Physics for the game's view)
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
               LayerMask mask, QueryTriggerInteraction triggers);
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                     LayerMask mask, QueryTriggerInteraction triggers);
  // Colliders touching or inside the sphere, in collider creation order.
  std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, LayerMask mask,
                                       QueryTriggerInteraction triggers);
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  // Brings Bullet up to date with the components now (queries do this themselves).
  void Sync();

  // --- for components
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderChanged(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void BodyChanged(Rigidbody& rb);       // mass, kinematic, centre of mass: rebuild
  void BodyStateChanged(Rigidbody& rb);  // drag, gravity, freezes: refresh in place
  void Teleport(Rigidbody& rb);          // its transform was set: move the body there now
  void ForcesAdded();                    // some body has forces for the next step
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);
  void JointChanged(Joint& j);
  // Reads what a Bullet-driven joint applied in the last step into its currentForce and
  // currentTorque.
  void MeasureJoint(Joint& j);
  void AddWheel(WheelCollider& w);
  void RemoveWheel(WheelCollider& w);
  void WheelChanged(WheelCollider& w);
  void AddConstantForce(ConstantForce& f);
  void RemoveConstantForce(ConstantForce& f);
  // Bodies whose object or an ancestor was rescaled: rebuilds their shapes and joints.
  void ScaleChanged(GameObject& root);

  // --- soft bodies (the soft-body kit builds them on softBodyWorldInfo()). They
  // step with the rigid bodies, touch solids (no contact messages), and queries
  // pass them by. The world never deletes one; one still in it at the world's end
  // is only let go.
  void AddSoftBody(btSoftBody& body);
  void RemoveSoftBody(btSoftBody& body);
  btSoftBodyWorldInfo& softBodyWorldInfo();
  size_t softBodyCount() const;
  const SoftBodySettings& softBodySettings() const { return softSettings_; }
  void setSoftBodySettings(const SoftBodySettings& s);

  btRigidBody* BulletBody(const Rigidbody& rb) const;
  btDiscreteDynamicsWorld& bulletWorld();
  float lastStep() const { return lastDt_; }
  size_t bodyCount() const;
  size_t colliderCount() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  PhysicsSettings settings_;
  SoftBodySettings softSettings_;
  std::unique_ptr<Impl> impl_;
  float lastDt_ = 0.02f;
};

}  // namespace rf
