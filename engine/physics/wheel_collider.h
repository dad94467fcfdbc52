// A raycast wheel on the body above it: a ray along the object's down axis finds
// the ground; the suspension spring, the tyre grip (forward and sideways, within
// a friction ellipse), drive and brake torque push that body at the contact.
// Steering turns the wheel about the object's up axis; positive is to the right.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/result.h"
#include "engine/physics/joint_types.h"

namespace rf {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct WheelSlot;
}

class WheelCollider : public Behaviour {
 public:
  WheelCollider() { SkipFrameCallbacks(); }  // the physics world drives it
  ~WheelCollider() override;

  Vector3 center() const { return center_; }
  Status setCenter(Vector3 local);
  float radius() const { return radius_; }
  Status setRadius(float metres);
  // Spin inertia (a disc) while the wheel is off the ground.
  float mass() const { return mass_; }
  Status setMass(float kg);
  float suspensionDistance() const { return suspensionDistance_; }
  Status setSuspensionDistance(float metres);
  JointSpring suspensionSpring() const { return suspensionSpring_; }
  Status setSuspensionSpring(JointSpring s);
  WheelFrictionCurve forwardFriction() const { return forwardFriction_; }
  Status setForwardFriction(WheelFrictionCurve c);
  WheelFrictionCurve sidewaysFriction() const { return sidewaysFriction_; }
  Status setSidewaysFriction(WheelFrictionCurve c);
  float motorTorque() const { return motorTorque_; }
  void setMotorTorque(float newtonMetres) {
    motorTorque_ = std::isfinite(newtonMetres) ? newtonMetres : 0;
  }
  float brakeTorque() const { return brakeTorque_; }
  void setBrakeTorque(float newtonMetres) {
    brakeTorque_ = std::isfinite(newtonMetres) ? std::fabs(newtonMetres) : 0;
  }
  float steerAngle() const { return steerAngle_; }
  void setSteerAngle(float degrees) { steerAngle_ = std::isfinite(degrees) ? degrees : 0; }

  bool isGrounded() const { return grounded_; }
  float rpm() const { return rpm_; }
  // The wheel's centre and rotation (steer and spin included), world space.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  // --- for the physics world
  void SetState(bool grounded, float rpm, Vector3 centre, float spinRadians);
  detail::WheelSlot* slot() const { return slot_; }

 private:
  friend class PhysicsWorld;
  void Changed();

  Vector3 center_;
  float radius_ = 0.5f;
  float mass_ = 20;
  float suspensionDistance_ = 0.3f;
  JointSpring suspensionSpring_{35000, 4500, 0.5f};
  WheelFrictionCurve forwardFriction_;
  WheelFrictionCurve sidewaysFriction_;
  float motorTorque_ = 0;
  float brakeTorque_ = 0;
  float steerAngle_ = 0;
  bool grounded_ = false;
  float rpm_ = 0;
  bool hasPose_ = false;
  Vector3 poseCentre_;
  float spin_ = 0;  // radians about the axle
  PhysicsWorld* world_ = nullptr;
  detail::WheelSlot* slot_ = nullptr;
};

}  // namespace rf
