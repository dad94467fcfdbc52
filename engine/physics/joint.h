// Joints tie a body (the one on the joint's object) to a connected body, or to
// the world when there is none. Anchors are in each object's local units and
// scale with it. Frames are fixed when the joint is first built: the pose at
// that moment is the joint's rest pose.
#pragma once

#include <limits>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/result.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace rf {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct JointSlot;
}

class Joint : public Behaviour {
 public:
  Joint() { SkipFrameCallbacks(); }  // the physics world drives it
  static constexpr float kUnbreakable = std::numeric_limits<float>::infinity();
  ~Joint() override;

  Ref<Rigidbody> connectedBody() const { return connectedBody_; }
  void setConnectedBody(Ref<Rigidbody> body);
  Vector3 anchor() const { return anchor_; }
  Status setAnchor(Vector3 local);
  // In the connected body's local space, or world space without a connected body.
  Vector3 connectedAnchor() const { return connectedAnchor_; }
  Status setConnectedAnchor(Vector3 p);
  bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
  void setAutoConfigureConnectedAnchor(bool on);
  Vector3 axis() const { return axis_; }
  Status setAxis(Vector3 localAxis);
  float breakForce() const { return breakForce_; }
  Status setBreakForce(float newtons);
  float breakTorque() const { return breakTorque_; }
  Status setBreakTorque(float newtonMetres);
  bool enableCollision() const { return enableCollision_; }
  void setEnableCollision(bool on);

  // What the joint applied to its own body in the last step (N, N m about the anchor).
  Vector3 currentForce() const;
  Vector3 currentTorque() const;
  // World position of the anchor on this joint's body.
  Vector3 anchorWorld() const;

  void OnEnable() override;
  void OnDisable() override;

  // --- for the physics world
  // A Bullet constraint between the connected side (A, or the fixed world) and this
  // joint's body (B), with frames in each body's centre-of-mass space; null for
  // joints the world drives with forces.
  virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& connected,
                                                              btRigidBody& self,
                                                              const btTransform& frameConnected,
                                                              const btTransform& frameSelf) = 0;
  // Called before every step with the live constraint (drives, targets).
  virtual void UpdateConstraint(btTypedConstraint&) {}
  // Force-driven joints add their forces here, before every step; returns the
  // force magnitude applied (N), for breaking.
  virtual float ApplyForces(float /*dt*/) { return 0; }
  // Joint axes in the object's local space: x along `axis`.
  virtual Quaternion AxesRotation() const;
  void SetMeasured(Vector3 force, Vector3 torque) {
    currentForce_ = force;
    currentTorque_ = torque;
  }
  // The connected side's frame, fixed at the first build.
  bool framesFixed() const { return framesFixed_; }
  Quaternion connectedFrameRotation() const { return connectedFrameRotation_; }
  void FixFrames(Vector3 connectedAnchor, Quaternion connectedRotation);
  detail::JointSlot* slot() const { return slot_; }

 protected:
  void Changed();  // rebuild the constraint

 private:
  friend class PhysicsWorld;
  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_;
  Vector3 connectedAnchor_;
  bool autoConnectedAnchor_ = true;
  Vector3 axis_{1, 0, 0};
  float breakForce_ = kUnbreakable;
  float breakTorque_ = kUnbreakable;
  bool enableCollision_ = false;
  bool framesFixed_ = false;
  Quaternion connectedFrameRotation_;
  Vector3 currentForce_, currentTorque_;
  PhysicsWorld* world_ = nullptr;
  detail::JointSlot* slot_ = nullptr;
};

}  // namespace rf
