// Adds the same force and torque to the Rigidbody on its object every step
// (continuous mode), in world axes and in the body's own axes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/result.h"

namespace rf {

class PhysicsWorld;

class ConstantForce : public Behaviour {
 public:
  ConstantForce() { SkipFrameCallbacks(); }  // the physics world drives it
  ~ConstantForce() override;

  Vector3 force() const { return force_; }  // N, world
  Status setForce(Vector3 f);
  Vector3 relativeForce() const { return relativeForce_; }  // N, local
  Status setRelativeForce(Vector3 f);
  Vector3 torque() const { return torque_; }  // N m, world
  Status setTorque(Vector3 t);
  Vector3 relativeTorque() const { return relativeTorque_; }  // N m, local
  Status setRelativeTorque(Vector3 t);

  void OnEnable() override;
  void OnDisable() override;
  // Called by the world before every step.
  void Apply();

 private:
  friend class PhysicsWorld;
  Vector3 force_, relativeForce_, torque_, relativeTorque_;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace rf
