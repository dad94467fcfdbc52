/*
 * Converts rotations to Euler angles, builds them from directions, and measures or blends between
 * them. Inputs that would divide by zero, such as parallel vectors or nearly equal rotations, take
 * their own branch. RotateTowards rests on Angle for the distance and on Slerp for the step.
 */
#include "engine/core/math.h"

namespace rf {

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): q = qy * qx * qz.
  Quaternion q = normalized();
  float sinx = 2.0f * (q.w * q.x - q.y * q.z);
  sinx = Mathf::Clamp(sinx, -1.0f, 1.0f);
  float ex, ey, ez;
  // Near 90 degrees of pitch, yaw and roll turn about the same axis, so roll is set to zero and
  // yaw takes the whole turn.
  if (std::fabs(sinx) > 0.9999f) {
    ex = std::copysign(90.0f, sinx);
    ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
         Mathf::Rad2Deg;
    ez = 0;
  } else {
    ex = std::asin(sinx) * Mathf::Rad2Deg;
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
         Mathf::Rad2Deg;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
         Mathf::Rad2Deg;
  }
  // Brings negative angles into the 0 to 360 range: -90 becomes 270.
  auto wrap = [](float a) { return a < 0 ? a + 360.0f : a; };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  // The cross product vanishes when forward runs along up, so world right stands in for up.
  if (r.sqrMagnitude() == 0) r = Vector3::Cross(Vector3::right(), f).normalized();
  if (r.sqrMagnitude() == 0) r = Vector3::right();
  Vector3 u = Vector3::Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by a component known to be large enough, which keeps s away from zero. The
  // identity matrix has trace 3, so s is 4 and w is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return identity();
  // Opposite vectors have no unique axis and 1 + d is near zero, so half a turn is made about a
  // perpendicular; up replaces right when a itself lies along right.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // Adding 1 to the dot product halves the angle: right to up gives (0, 0, 1, 1) before
  // normalising, 90 degrees about z.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping one takes the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // sin(th) is close to zero here, so a straight blend replaces the division.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
  }
  float th = std::acos(d);
  float sa = std::sin((1 - t) * th) / std::sin(th), sb = std::sin(t * th) / std::sin(th);
  return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value ignores the sign of the quaternions, and the cap keeps rounding from
  // pushing acos out of its domain.
  float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Also avoids dividing by zero below. With 90 degrees to go and a limit of 30, t is one third.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace rf
