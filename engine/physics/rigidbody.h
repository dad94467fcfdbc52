// A body the solver moves. Its colliders are those on its object and below it
// (down to the next body). A kinematic body follows its transform and pushes
// others; a dynamic one is moved by forces and writes its pose back.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/result.h"
#include "engine/physics/force_math.h"

namespace rf {

class PhysicsWorld;
namespace detail {
struct BodySlot;
}

// Freezes, in world axes (values as on the engine the game was designed on).
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 2;
inline constexpr int FreezePositionY = 4;
inline constexpr int FreezePositionZ = 8;
inline constexpr int FreezeRotationX = 16;
inline constexpr int FreezeRotationY = 32;
inline constexpr int FreezeRotationZ = 64;
inline constexpr int FreezePosition = 14;
inline constexpr int FreezeRotation = 112;
inline constexpr int FreezeAll = 126;
}  // namespace RigidbodyConstraints

class Rigidbody : public Behaviour {
 public:
  Rigidbody() { SkipFrameCallbacks(); }  // the physics world drives it
  ~Rigidbody() override;

  float mass() const { return mass_; }
  Status setMass(float kg);  // more than 0
  float drag() const { return drag_; }
  Status setDrag(float perSecond);
  float angularDrag() const { return angularDrag_; }
  Status setAngularDrag(float perSecond);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  // Turning a body dynamic hands it to the solver at rest.
  void setIsKinematic(bool on);
  int constraints() const { return constraints_; }
  Status setConstraints(int flags);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  Status setMaxAngularVelocity(float radPerSecond);

  Vector3 velocity() const;  // m/s
  void setVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // rad/s, world axes
  void setAngularVelocity(Vector3 w);
  // In the object's local space; automatic (the colliders' centroid) until set.
  Vector3 centerOfMass() const;
  void setCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  Vector3 inertiaTensor() const;  // principal moments, kg m^2

  Vector3 position() const;
  Quaternion rotation() const;
  // Teleports the body and its transform.
  void setPosition(Vector3 p);
  void setRotation(Quaternion q);
  // Moves a kinematic body there by the next step, with the velocity that takes.
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  // Forces add up and act in the next physics step. A body on an inactive
  // object takes none; non-finite values are dropped with one warning.
  void AddForce(Vector3 f, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 localF, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 t, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 localT, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddExplosionForce(float force, Vector3 centre, float radius, float upwards = 0,
                         ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

  // --- for the physics world
  struct Pending {
    bool any = false;  // first: the step reads it for every body
    Vector3 force, acceleration, impulse, velocityChange;  // linear, by mode
    Vector3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
    Vector3 atPointImpulseTorque;  // torque impulses from point impulses (N m s)
    Vector3 atPointForceTorque;    // torques from point forces (N m)
  };
  Pending& pending() { return pending_; }
  bool hasCustomCenterOfMass() const { return customCenterOfMass_; }
  Vector3 customCenterOfMass() const { return centerOfMass_; }
  detail::BodySlot* slot() const { return slot_; }
  bool moveTargetSet() const { return hasMoveTarget_; }

 private:
  friend class PhysicsWorld;
  bool Accepts(Vector3 v, const char* what);
  void Changed();      // mass, shape or mode: the world rebuilds the body
  void MarkPending();  // forces wait for the next step
  void AddTorqueImpulseAt(Vector3 f, Vector3 worldPoint, ForceMode mode);

  // What the world reads every step comes first, to share few cache lines.
  float mass_ = 1;
  float maxAngularVelocity_ = 50;
  bool isKinematic_ = false;
  bool hasMoveTarget_ = false;
  bool useGravity_ = true;
  bool customCenterOfMass_ = false;
  bool moveRotationSet_ = false;
  bool warnedNonFinite_ = false;
  PhysicsWorld* world_ = nullptr;
  detail::BodySlot* slot_ = nullptr;
  Pending pending_;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  int constraints_ = 0;
  Vector3 centerOfMass_;
  Vector3 velocity_;  // kept while there is no Bullet body
  Vector3 angularVelocity_;
  Vector3 movePosition_;
  Quaternion moveRotation_;
};

}  // namespace rf
