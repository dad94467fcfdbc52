#include "engine/physics/configurable_joint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/checked_property.h"
#include "engine/core/same_bits.h"

namespace rf {

namespace {

// The middle Euler axis of a 6-DOF joint cannot turn past a right angle.
constexpr float kMaxMiddleAxisDegrees = 89.0f;

Status CheckAngle(const SoftJointLimit& l, float lo, float hi, const char* what) {
  if (l.limit < lo || l.limit > hi)
    return Error{std::string(what) + " must be " + std::to_string(static_cast<int>(lo)) + " to " +
                 std::to_string(static_cast<int>(hi)) + " degrees"};
  return {};
}

btGeneric6DofSpring2Constraint& Six(btTypedConstraint& c) {
  return static_cast<btGeneric6DofSpring2Constraint&>(c);
}

// Slack (radians) kept between a joint and a limit before the limit is switched on.
constexpr float kLimitWatchMargin = 0.15f;

// Fastest a drive moves its joint when its damper is 0 (rad/s or m/s).
constexpr float kFastestDrive = 50;

// The motor fields of one degree of freedom, written in place: the setters
// of a 6-DOF joint are calls into Bullet that only store these.
struct MotorFields {
  bool& spring;
  bool& motor;
  bool& servo;
  float& targetVelocity;
  float& maxForce;
};

MotorFields MotorOf(btGeneric6DofSpring2Constraint& c, int dof) {
  if (dof >= 3) {
    btRotationalLimitMotor2& m = *c.getRotationalLimitMotor(dof - 3);
    return {m.m_enableSpring, m.m_enableMotor, m.m_servoMotor, m.m_targetVelocity,
            m.m_maxMotorForce};
  }
  btTranslationalLimitMotor2& m = *c.getTranslationalLimitMotor();
  return {m.m_enableSpring[dof], m.m_enableMotor[dof], m.m_servoMotor[dof], m.m_targetVelocity[dof],
          m.m_maxMotorForce[dof]};
}

// A spring-damper drive as a servo motor the solver handles implicitly: it may
// push with up to spring x error and moves the joint at most spring / damper x
// error fast. Held still, it gives the spring's force; free, it closes the gap
// with the time constant damper / spring. Stable whatever the stiffness, unlike
// an explicit spring on a joint that carries a whole limb.
void SetDrive(btGeneric6DofSpring2Constraint& c, int dof, const JointDrive& d, float target,
              float current, ConfigurableJoint::ServoTarget& given) {
  bool on = d.positionSpring > 0;
  MotorFields m = MotorOf(c, dof);
  m.spring = false;
  m.motor = on;
  if (!on) return;
  float error = std::fabs(target - current);
  float speed = d.positionDamper > 0
                    ? std::min(d.positionSpring / d.positionDamper * error, kFastestDrive)
                    : kFastestDrive;
  m.servo = true;
  if (!given.known || !SameBits(given.value, target)) {
    c.setServoTarget(dof, target);  // Bullet wraps angles into -pi..pi
    given = {true, target};
  }
  m.targetVelocity = speed;
  m.maxForce = d.positionSpring * error;
}

}  // namespace

Status ConfigurableJoint::setSecondaryAxis(Vector3 local) {
  if (!local.finite() || local.sqrMagnitude() < 1e-12f)
    return Error{"secondaryAxis must be a non-zero direction"};
  secondaryAxis_ = local;
  axesKnown_ = false;
  Changed();
  return {};
}

void ConfigurableJoint::SetMotion(int dof, ConfigurableJointMotion m) {
  motion_[dof] = m;
  limitsDirty_ = true;
}

void ConfigurableJoint::SetLinearMotion(ConfigurableJointMotion m) {
  for (int i = 0; i < 3; ++i) SetMotion(i, m);
}

Status ConfigurableJoint::setLinearLimit(SoftJointLimit l) {
  if (l.limit < 0) return Error{"linearLimit must be 0 or more (metres)"};
  linearLimit_ = l;
  limitsDirty_ = true;
  return {};
}

Status ConfigurableJoint::setLowAngularXLimit(SoftJointLimit l) {
  if (Status s = CheckAngle(l, -180, 180, "lowAngularXLimit"); !s) return s;
  lowAngularX_ = l;
  limitsDirty_ = true;
  return {};
}

Status ConfigurableJoint::setHighAngularXLimit(SoftJointLimit l) {
  if (Status s = CheckAngle(l, -180, 180, "highAngularXLimit"); !s) return s;
  highAngularX_ = l;
  limitsDirty_ = true;
  return {};
}

Status ConfigurableJoint::setAngularYLimit(SoftJointLimit l) {
  if (Status s = CheckAngle(l, 0, kMaxMiddleAxisDegrees, "angularYLimit"); !s) return s;
  angularY_ = l;
  limitsDirty_ = true;
  return {};
}

Status ConfigurableJoint::setAngularZLimit(SoftJointLimit l) {
  if (Status s = CheckAngle(l, 0, 180, "angularZLimit"); !s) return s;
  angularZ_ = l;
  limitsDirty_ = true;
  return {};
}

Status ConfigurableJoint::setTargetPosition(Vector3 p) {
  if (!p.finite()) return Error{"targetPosition must be finite"};
  targetPosition_ = p;
  return {};
}

Quaternion ConfigurableJoint::AxesRotation() const {
  if (!axesKnown_ || !(axesAxis_ == axis())) {
    axes_ = bt::AxesFrom(axis(), secondaryAxis_);
    axesAxis_ = axis();
    axesKnown_ = true;
  }
  return axes_;
}

void ConfigurableJoint::ApplyLimits(btTypedConstraint& c) {
  auto& six = Six(c);
  auto range = [&](int dof, float lo, float hi, float bounce) {
    if (dof >= 3) {
      angularRange_[dof - 3][0] = lo, angularRange_[dof - 3][1] = hi;
      angularLimitOff_[dof - 3] = false;
    }
    switch (motion_[dof]) {
      case ConfigurableJointMotion::Locked:
        six.setLimit(dof, 0, 0);
        break;
      case ConfigurableJointMotion::Limited:
        six.setLimit(dof, lo, hi);
        break;
      case ConfigurableJointMotion::Free:
        six.setLimit(dof, 1, -1);
        break;  // low above high: free
    }
    six.setBounce(dof, bounce);
  };
  float d = linearLimit_.limit;
  for (int i = 0; i < 3; ++i) range(i, -d, d, linearLimit_.bounciness);
  // Bullet measures each joint angle with the opposite sign of Quaternion::AngleAxis
  // about the same axis, so the x range is mirrored (y and z are symmetric anyway).
  float lo = std::min(lowAngularX_.limit, highAngularX_.limit) * Mathf::Deg2Rad;
  float hi = std::max(lowAngularX_.limit, highAngularX_.limit) * Mathf::Deg2Rad;
  range(3, -hi, -lo, std::max(lowAngularX_.bounciness, highAngularX_.bounciness));
  float y = angularY_.limit * Mathf::Deg2Rad, z = angularZ_.limit * Mathf::Deg2Rad;
  range(4, -y, y, angularY_.bounciness);
  range(5, -z, z, angularZ_.bounciness);
}

// A limited angle far from both ends costs the solver two rows every step for
// nothing; the ends are switched on only when this step could reach them.
void ConfigurableJoint::WatchAngularLimits(btTypedConstraint& c) {
  auto& six = Six(c);
  btVector3 relative =
      six.getRigidBodyB().getAngularVelocity() - six.getRigidBodyA().getAngularVelocity();
  float dt = 1.0f / 50;
  for (int i = 0; i < 3; ++i) {
    if (motion_[3 + i] != ConfigurableJointMotion::Limited) continue;
    float lo = angularRange_[i][0], hi = angularRange_[i][1];
    float angle = six.getAngle(i);
    float reach = std::fabs(relative.dot(six.getAxis(i))) * dt + kLimitWatchMargin;
    bool far = angle - lo > reach && hi - angle > reach;
    if (far == angularLimitOff_[i]) continue;  // the constraint has it so already
    angularLimitOff_[i] = far;
    if (far)
      six.setLimit(3 + i, 1, -1);
    else
      six.setLimit(3 + i, lo, hi);
  }
}

std::unique_ptr<btTypedConstraint> ConfigurableJoint::CreateConstraint(
    btRigidBody& connected, btRigidBody& self, const btTransform& frameConnected,
    const btTransform& frameSelf) {
  auto c = std::make_unique<btGeneric6DofSpring2Constraint>(connected, self, frameConnected,
                                                            frameSelf, RO_XYZ);
  ApplyLimits(*c);
  limitsDirty_ = false;
  for (auto& t : servoTargets_) t = {};
  UpdateConstraint(*c);
  return c;
}

void ConfigurableJoint::UpdateConstraint(btTypedConstraint& c) {
  auto& six = Six(c);
  if (limitsDirty_) {
    ApplyLimits(c);
    limitsDirty_ = false;
  }
  if (!(targetRotation_ == eulerOf_)) {
    btVector3 e;
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(bt::ToBt(targetRotation_)), e);
    targetEuler_ = bt::FromBt(e);
    eulerOf_ = targetRotation_;
  }
  btVector3 euler = bt::ToBt(targetEuler_);
  // The angles Bullet worked out in the last step's solve are recent enough to
  // steer drives and limits: this step's motion is what the margins allow for.
  WatchAngularLimits(six);
  bool slerp = driveMode_ == RotationDriveMode::Slerp;
  SetDrive(six, 3, slerp ? slerpDrive_ : angularXDrive_, euler.x(), six.getAngle(0),
           servoTargets_[3]);
  SetDrive(six, 4, slerp ? slerpDrive_ : angularYZDrive_, euler.y(), six.getAngle(1),
           servoTargets_[4]);
  SetDrive(six, 5, slerp ? slerpDrive_ : angularYZDrive_, euler.z(), six.getAngle(2),
           servoTargets_[5]);
  for (int i = 0; i < 3; ++i)
    if (linearDrive_[i].positionSpring > 0 || linearDriveOn_[i]) {
      SetDrive(six, i, linearDrive_[i], (&targetPosition_.x)[i], six.getRelativePivotPosition(i),
               servoTargets_[i]);
      linearDriveOn_[i] = linearDrive_[i].positionSpring > 0;
    }
}

RF_COMPONENT(ConfigurableJoint, Joint) {
  CheckedProperty(t, "secondaryAxis", &ConfigurableJoint::secondaryAxis,
                  &ConfigurableJoint::setSecondaryAxis);
  t.property("xMotion", &ConfigurableJoint::xMotion, &ConfigurableJoint::setXMotion);
  t.property("yMotion", &ConfigurableJoint::yMotion, &ConfigurableJoint::setYMotion);
  t.property("zMotion", &ConfigurableJoint::zMotion, &ConfigurableJoint::setZMotion);
  t.property("angularXMotion", &ConfigurableJoint::angularXMotion,
             &ConfigurableJoint::setAngularXMotion);
  t.property("angularYMotion", &ConfigurableJoint::angularYMotion,
             &ConfigurableJoint::setAngularYMotion);
  t.property("angularZMotion", &ConfigurableJoint::angularZMotion,
             &ConfigurableJoint::setAngularZMotion);
  CheckedProperty(t, "linearLimit", &ConfigurableJoint::linearLimit,
                  &ConfigurableJoint::setLinearLimit);
  CheckedProperty(t, "lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit,
                  &ConfigurableJoint::setLowAngularXLimit);
  CheckedProperty(t, "highAngularXLimit", &ConfigurableJoint::highAngularXLimit,
                  &ConfigurableJoint::setHighAngularXLimit);
  CheckedProperty(t, "angularYLimit", &ConfigurableJoint::angularYLimit,
                  &ConfigurableJoint::setAngularYLimit);
  CheckedProperty(t, "angularZLimit", &ConfigurableJoint::angularZLimit,
                  &ConfigurableJoint::setAngularZLimit);
  t.property("rotationDriveMode", &ConfigurableJoint::rotationDriveMode,
             &ConfigurableJoint::setRotationDriveMode);
  t.property("angularXDrive", &ConfigurableJoint::angularXDrive,
             &ConfigurableJoint::setAngularXDrive);
  t.property("angularYZDrive", &ConfigurableJoint::angularYZDrive,
             &ConfigurableJoint::setAngularYZDrive);
  t.property("slerpDrive", &ConfigurableJoint::slerpDrive, &ConfigurableJoint::setSlerpDrive);
  t.property("xDrive", &ConfigurableJoint::xDrive, &ConfigurableJoint::setXDrive);
  t.property("yDrive", &ConfigurableJoint::yDrive, &ConfigurableJoint::setYDrive);
  t.property("zDrive", &ConfigurableJoint::zDrive, &ConfigurableJoint::setZDrive);
  t.property("targetRotation", &ConfigurableJoint::targetRotation,
             &ConfigurableJoint::setTargetRotation);
  CheckedProperty(t, "targetPosition", &ConfigurableJoint::targetPosition,
                  &ConfigurableJoint::setTargetPosition);
}

}  // namespace rf
