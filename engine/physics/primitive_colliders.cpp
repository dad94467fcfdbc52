// Deriving from btBoxShape (padded_shape.h) emits Bullet's inline getPlane() in
// this file, and g++ 12 flags a variable inside it; the warning is Bullet's.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "engine/physics/primitive_colliders.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/checked_property.h"
#include "engine/physics/padded_shape.h"

namespace rf {

namespace {

constexpr float kPi = 3.14159265358979f;
// Bullet keeps a collision margin inside boxes; thin boxes need a thinner one.
constexpr float kBoxMargin = 0.02f;

// Drops the sign of each part, so a mirrored (negative) scale still gives positive sizes below.
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(Vector3 v) { return std::max({v.x, v.y, v.z}); }

Status CheckCenter(Vector3 c) {
  if (!c.finite()) return Error{"center must be finite"};
  return {};
}

// Finiteness is tested first because NaN < 0 is false and would pass the range test. Zero is
// accepted; `what` only names the value in the message.
Status CheckLength(float v, const char* what) {
  if (!std::isfinite(v)) return Error{std::string(what) + " must be finite"};
  if (v < 0)
    return Error{std::string(what) + " must be 0 or more (metres), got " + std::to_string(v)};
  return {};
}

}  // namespace

// ---------------------------------------------------------------- box

Status BoxCollider::setCenter(Vector3 c) {
  // Validation comes before the assignment, so a rejected value leaves the old centre in place and
  // ShapeChanged() is not called. The other setters here keep the same order. The centre is not
  // built into the shape: it is handed out separately through shapeOffset().
  if (Status s = CheckCenter(c); !s) return s;
  center_ = c;
  ShapeChanged();
  return {};
}

Status BoxCollider::setSize(Vector3 s) {
  if (!s.finite()) return Error{"size must be finite"};
  if (s.x < 0 || s.y < 0 || s.z < 0) return Error{"size must be 0 or more on every axis (metres)"};
  size_ = s;
  ShapeChanged();
  return {};
}

// Size (2, 1, 1) at scale (-3, 1, 1) gives half extents (3, 0.5, 0.5). They are never negative,
// which the clamp ranges in NearestInShape() rely on.
Vector3 BoxCollider::ScaledHalfExtents(Vector3 scale) const {
  return Abs(Vector3::Scale(size_, scale)) * 0.5f;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale) const {
  Vector3 h = ScaledHalfExtents(scale);
  auto shape = std::make_unique<detail::Padded<btBoxShape>>(bt::ToBt(h));
  float smallest = std::min({h.x, h.y, h.z});
  // Half the smallest half extent, held between 0.0005 and kBoxMargin. A smallest half extent of
  // 0.5 would give 0.25 and is cut to 0.02, 0.01 gives 0.005, and a flat box gets 0.0005 instead
  // of zero.
  shape->setMargin(std::min(kBoxMargin, std::max(smallest * 0.5f, 0.0005f)));
  return shape;
}

float BoxCollider::Volume(Vector3 scale) const {
  Vector3 h = ScaledHalfExtents(scale);
  return 8 * h.x * h.y * h.z;
}

// Expects p relative to the box centre, along the box's axes, in scaled units. Clamping each axis
// on its own gives the closest point: with half extents (1, 1, 1), (3, 0.5, 0) becomes (1, 0.5,
// 0). A point inside comes back unchanged, and one on the surface counts as inside.
Vector3 BoxCollider::NearestInShape(Vector3 p, Vector3 scale, bool& inside) const {
  Vector3 h = ScaledHalfExtents(scale);
  inside = std::fabs(p.x) <= h.x && std::fabs(p.y) <= h.y && std::fabs(p.z) <= h.z;
  return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}

// ---------------------------------------------------------------- sphere

Status SphereCollider::setCenter(Vector3 c) {
  if (Status s = CheckCenter(c); !s) return s;
  center_ = c;
  ShapeChanged();
  return {};
}

Status SphereCollider::setRadius(float r) {
  if (Status s = CheckLength(r, "radius"); !s) return s;
  radius_ = r;
  ShapeChanged();
  return {};
}

// A sphere cannot stretch, so one factor serves all axes: radius 0.5 at scale (1, -3, 2) becomes
// 1.5.
float SphereCollider::ScaledRadius(Vector3 scale) const { return radius_ * MaxOf(Abs(scale)); }

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale) const {
  return std::make_unique<detail::Padded<btSphereShape>>(ScaledRadius(scale));
}

float SphereCollider::Volume(Vector3 scale) const {
  float r = ScaledRadius(scale);
  return 4.0f / 3.0f * kPi * r * r * r;
}

Vector3 SphereCollider::NearestInShape(Vector3 p, Vector3 scale, bool& inside) const {
  float r = ScaledRadius(scale);
  float d = p.magnitude();
  inside = d <= r;
  // Pulls an outside point back along its own direction: radius 1 and p (0, 0, 4) give a factor of
  // 0.25 and the point (0, 0, 1). Inside, the factor is 1. At the exact centre there is no
  // direction and d would divide by zero, so p is returned as it is.
  return d > 0 ? p * (std::min(d, r) / d) : p;
}

// ---------------------------------------------------------------- capsule

Status CapsuleCollider::setCenter(Vector3 c) {
  if (Status s = CheckCenter(c); !s) return s;
  center_ = c;
  ShapeChanged();
  return {};
}

Status CapsuleCollider::setRadius(float r) {
  if (Status s = CheckLength(r, "radius"); !s) return s;
  radius_ = r;
  ShapeChanged();
  return {};
}

Status CapsuleCollider::setHeight(float h) {
  if (Status s = CheckLength(h, "height"); !s) return s;
  height_ = h;
  ShapeChanged();
  return {};
}

Status CapsuleCollider::setDirection(int axis) {
  // The range matters to the code below: an unknown axis would be measured as z in
  // ScaledDimensions() but built as y in CreateShape().
  if (axis < 0 || axis > 2) return Error{"direction must be 0 (x), 1 (y) or 2 (z)"};
  direction_ = axis;
  ShapeChanged();
  return {};
}

// Height 2 and radius 0.5 along y at scale (1, 3, 2): the radius is 0.5 * 2 = 1 and the straight
// part is 2 * 3 - 2 * 1 = 4.
void CapsuleCollider::ScaledDimensions(Vector3 scale, float& radius, float& straight) const {
  Vector3 s = Abs(scale);
  float along = direction_ == 0 ? s.x : direction_ == 1 ? s.y : s.z;
  float across = direction_ == 0   ? std::max(s.y, s.z)
                 : direction_ == 1 ? std::max(s.x, s.z)
                                   : std::max(s.x, s.y);
  radius = radius_ * across;
  // When the height is less than two radii the straight part stops at zero and the capsule becomes
  // a sphere, longer than the height asked for: height 1 with radius 1 is 2 from end to end.
  straight = std::max(0.0f, height_ * along - 2 * radius);
}

// Bullet's capsules take the length between the cap centres, not the full height, so the straight
// part is passed. The plain btCapsuleShape is the one along y.
std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale) const {
  float r, straight;
  ScaledDimensions(scale, r, straight);
  if (direction_ == 0) return std::make_unique<detail::Padded<btCapsuleShapeX>>(r, straight);
  if (direction_ == 2) return std::make_unique<detail::Padded<btCapsuleShapeZ>>(r, straight);
  return std::make_unique<detail::Padded<btCapsuleShape>>(r, straight);
}

float CapsuleCollider::Volume(Vector3 scale) const {
  float r, straight;
  ScaledDimensions(scale, r, straight);
  // A cylinder for the straight part, plus the two half-sphere caps counted as one sphere.
  return kPi * r * r * straight + 4.0f / 3.0f * kPi * r * r * r;
}

Vector3 CapsuleCollider::NearestInShape(Vector3 p, Vector3 scale, bool& inside) const {
  float r, straight;
  ScaledDimensions(scale, r, straight);
  Vector3 axis = direction_ == 0   ? Vector3::right()
                 : direction_ == 1 ? Vector3::up()
                                   : Vector3::forward();
  // Finds the closest point on the segment between the cap centres; past an end it is that cap's
  // centre, and the rest is then the sphere case. With radius 1, straight 4 along y and p (0, 5,
  // 0), t is 2, d is 3, and the result is (0, 3, 0).
  float t = std::clamp(Vector3::Dot(p, axis), -straight * 0.5f, straight * 0.5f);
  Vector3 onAxis = axis * t;
  Vector3 out = p - onAxis;
  float d = out.magnitude();
  inside = d <= r;
  // d is zero when p lies on the segment itself; returning p avoids the division.
  return d > 0 ? onAxis + out * (std::min(d, r) / d) : p;
}

// The properties are bound to the checking setters above, so the same range rules hold for values
// set by name.
RF_COMPONENT(BoxCollider, Collider) {
  CheckedProperty(t, "center", &BoxCollider::center, &BoxCollider::setCenter);
  CheckedProperty(t, "size", &BoxCollider::size, &BoxCollider::setSize);
}

RF_COMPONENT(SphereCollider, Collider) {
  CheckedProperty(t, "center", &SphereCollider::center, &SphereCollider::setCenter);
  CheckedProperty(t, "radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

RF_COMPONENT(CapsuleCollider, Collider) {
  CheckedProperty(t, "center", &CapsuleCollider::center, &CapsuleCollider::setCenter);
  CheckedProperty(t, "radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius);
  CheckedProperty(t, "height", &CapsuleCollider::height, &CapsuleCollider::setHeight);
  CheckedProperty(t, "direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

}  // namespace rf
