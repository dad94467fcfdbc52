/*
 * Works out a spring force from the distance and relative speed of two anchors and applies it to
 * the bodies as ordinary forces, so the solver gets no constraint from this joint. The first
 * ApplyForces call that finds a Rigidbody fixes the joint's frames; later calls measure from them.
 * The setters reject negative and non-finite values and keep the old one.
 */
#include "engine/physics/spring_joint.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/checked_property.h"
#include "engine/physics/rigidbody.h"

namespace rf {

namespace {

Status CheckNonNegative(float v, const char* what) {
  if (!std::isfinite(v) || v < 0) return Error{std::string(what) + " must be 0 or more"};
  return {};
}

}  // namespace

Status SpringJoint::setSpring(float v) {
  if (Status s = CheckNonNegative(v, "spring"); !s) return s;
  spring_ = v;
  return {};
}

Status SpringJoint::setDamper(float v) {
  if (Status s = CheckNonNegative(v, "damper"); !s) return s;
  damper_ = v;
  return {};
}

Status SpringJoint::setMinDistance(float v) {
  if (Status s = CheckNonNegative(v, "minDistance"); !s) return s;
  minDistance_ = v;
  return {};
}

Status SpringJoint::setMaxDistance(float v) {
  if (Status s = CheckNonNegative(v, "maxDistance"); !s) return s;
  maxDistance_ = v;
  return {};
}

// Without a connected body the connected anchor is already a world position, so it is returned
// untransformed.
Vector3 SpringJoint::connectedAnchorWorld() const {
  Rigidbody* other = connectedBody().get();
  return other ? other->transform().TransformPoint(connectedAnchor()) : connectedAnchor();
}

std::unique_ptr<btTypedConstraint> SpringJoint::CreateConstraint(btRigidBody&, btRigidBody&,
                                                                 const btTransform&,
                                                                 const btTransform&) {
  return nullptr;
}

// The step length is ignored: the result is a force in newtons, not an impulse. Returns its size,
// or 0 when there is no body or no force.
float SpringJoint::ApplyForces(float) {
  Rigidbody* self = GetComponent<Rigidbody>();
  if (!self) return 0;
  Rigidbody* other = connectedBody().get();
  if (!framesFixed()) {
    // The automatic anchor is where this body's anchor is when the spring starts.
    Vector3 a = anchorWorld();
    if (autoConfigureConnectedAnchor())
      FixFrames(other ? other->transform().InverseTransformPoint(a) : a, Quaternion::identity());
    else
      FixFrames(connectedAnchor(), Quaternion::identity());
  }
  Vector3 pa = anchorWorld();
  Vector3 pb = connectedAnchorWorld();
  Vector3 d = pb - pa;
  float length = d.magnitude();
  // Sorting the limits lets them be set in either order: min 3 and max 1 still mean a slack range
  // of 1 to 3.
  float lo = std::fmin(minDistance_, maxDistance_), hi = std::fmax(minDistance_, maxDistance_);
  // Signed: with limits 1 and 3, a length of 3.5 gives 0.5 (pull together) and 0.4 gives -0.6
  // (push apart).
  float stretch = length > hi ? length - hi : length < lo ? length - lo : 0;
  // Coincident anchors give no direction to push along, and the division below would blow up.
  if (length < 1e-6f) {
    SetMeasured(Vector3::zero(), Vector3::zero());
    return 0;
  }
  Vector3 n = d / length;
  Vector3 va = self->GetPointVelocity(pa);
  Vector3 vb = other ? other->GetPointVelocity(pb) : Vector3::zero();
  // Positive while the anchors move apart, since n points from this anchor to the other; the
  // damper term then pulls them back.
  float closing = Vector3::Dot(vb - va, n);
  // Spring 10, damper 0.2, stretch 0.5 and anchors parting at 2 m/s give 5 + 0.4 = 5.4 N. Within
  // the limits the damper is off as well.
  float magnitude = stretch != 0 ? spring_ * stretch + damper_ * closing : 0;
  Vector3 f = n * magnitude;
  self->AddForceAtPosition(f, pa);
  // The opposite force at the other anchor keeps the pair's momentum unchanged; a spring tied to
  // the world has no second body to push.
  if (other) other->AddForceAtPosition(-f, pb);
  SetMeasured(f, Vector3::zero());
  return std::fabs(magnitude);
}

RF_COMPONENT(SpringJoint, Joint) {
  CheckedProperty(t, "spring", &SpringJoint::spring, &SpringJoint::setSpring);
  CheckedProperty(t, "damper", &SpringJoint::damper, &SpringJoint::setDamper);
  CheckedProperty(t, "minDistance", &SpringJoint::minDistance, &SpringJoint::setMinDistance);
  CheckedProperty(t, "maxDistance", &SpringJoint::maxDistance, &SpringJoint::setMaxDistance);
}

}  // namespace rf
