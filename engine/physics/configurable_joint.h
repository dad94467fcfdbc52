// Six degrees of freedom, each locked, limited or free, with spring drives.
// Joint axes: x along `axis`, y along `secondaryAxis`, z across both. Angular
// limits are degrees (x: low..high; y and z: symmetric), in the sense of
// Quaternion::AngleAxis about each joint axis; the linear limit is a distance
// (metres) on every limited axis. targetRotation is the rotation of
// this body's joint frame relative to the connected one, identity at the rest pose.
#pragma once

#include "engine/physics/joint.h"
#include "engine/physics/joint_types.h"

namespace rf {

class ConfigurableJoint : public Joint {
 public:
  Vector3 secondaryAxis() const { return secondaryAxis_; }
  Status setSecondaryAxis(Vector3 local);
  ConfigurableJointMotion xMotion() const { return motion_[0]; }
  ConfigurableJointMotion yMotion() const { return motion_[1]; }
  ConfigurableJointMotion zMotion() const { return motion_[2]; }
  ConfigurableJointMotion angularXMotion() const { return motion_[3]; }
  ConfigurableJointMotion angularYMotion() const { return motion_[4]; }
  ConfigurableJointMotion angularZMotion() const { return motion_[5]; }
  void setXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
  void setYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
  void setZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
  void setAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
  void setAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
  void setAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }
  // Sets linear x, y and z at once (the break of a ragdoll part frees all three).
  void SetLinearMotion(ConfigurableJointMotion m);

  SoftJointLimit linearLimit() const { return linearLimit_; }
  Status setLinearLimit(SoftJointLimit l);
  SoftJointLimit lowAngularXLimit() const { return lowAngularX_; }
  Status setLowAngularXLimit(SoftJointLimit l);
  SoftJointLimit highAngularXLimit() const { return highAngularX_; }
  Status setHighAngularXLimit(SoftJointLimit l);
  SoftJointLimit angularYLimit() const { return angularY_; }
  Status setAngularYLimit(SoftJointLimit l);
  SoftJointLimit angularZLimit() const { return angularZ_; }
  Status setAngularZLimit(SoftJointLimit l);

  RotationDriveMode rotationDriveMode() const { return driveMode_; }
  void setRotationDriveMode(RotationDriveMode m) { driveMode_ = m; }
  JointDrive angularXDrive() const { return angularXDrive_; }
  void setAngularXDrive(JointDrive d) { angularXDrive_ = d; }
  JointDrive angularYZDrive() const { return angularYZDrive_; }
  void setAngularYZDrive(JointDrive d) { angularYZDrive_ = d; }
  JointDrive slerpDrive() const { return slerpDrive_; }
  void setSlerpDrive(JointDrive d) { slerpDrive_ = d; }
  JointDrive xDrive() const { return linearDrive_[0]; }
  JointDrive yDrive() const { return linearDrive_[1]; }
  JointDrive zDrive() const { return linearDrive_[2]; }
  void setXDrive(JointDrive d) { linearDrive_[0] = d; }
  void setYDrive(JointDrive d) { linearDrive_[1] = d; }
  void setZDrive(JointDrive d) { linearDrive_[2] = d; }
  Quaternion targetRotation() const { return targetRotation_; }
  void setTargetRotation(Quaternion q) { targetRotation_ = q.normalized(); }
  Vector3 targetPosition() const { return targetPosition_; }  // metres, joint axes
  Status setTargetPosition(Vector3 p);

  Quaternion AxesRotation() const override;
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& connected, btRigidBody& self,
                                                      const btTransform& frameConnected,
                                                      const btTransform& frameSelf) override;
  void UpdateConstraint(btTypedConstraint& c) override;

  // What a degree of freedom's servo target was last set to on the live
  // constraint (only this joint sets it): the same target needs no new call.
  struct ServoTarget {
    bool known = false;
    float value = 0;
  };

 private:
  void SetMotion(int dof, ConfigurableJointMotion m);
  void ApplyLimits(btTypedConstraint& c);
  void WatchAngularLimits(btTypedConstraint& c);

  Vector3 secondaryAxis_{0, 1, 0};
  mutable bool axesKnown_ = false;  // AxesRotation() is asked every step by drives
  mutable Quaternion axes_;
  mutable Vector3 axesAxis_;
  ConfigurableJointMotion motion_[6] = {
      ConfigurableJointMotion::Free, ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
      ConfigurableJointMotion::Free, ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
  bool limitsDirty_ = true;
  float angularRange_[3][2] = {};  // Bullet's low and high angle per angular axis, radians
  bool angularLimitOff_[3] = {};   // a limited axis far from its ends, switched off in Bullet
  SoftJointLimit linearLimit_;
  SoftJointLimit lowAngularX_, highAngularX_, angularY_, angularZ_;
  RotationDriveMode driveMode_ = RotationDriveMode::XYAndZ;
  JointDrive angularXDrive_, angularYZDrive_, slerpDrive_;
  JointDrive linearDrive_[3];
  bool linearDriveOn_[3] = {true, true, true};  // as last given to the constraint
  ServoTarget servoTargets_[6];                 // by degree of freedom
  Quaternion targetRotation_;
  Quaternion eulerOf_{0, 0, 0, 0};  // the target whose Bullet angles targetEuler_ holds
  Vector3 targetEuler_;
  Vector3 targetPosition_;
};

}  // namespace rf
