// Vectors, quaternions and colours in the world's conventions: metres, y up,
// +z forward, left-handed; Euler angles in degrees applied z, then x, then y.
#pragma once

#include <algorithm>
#include <cmath>

namespace rf {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;
// If lo is above hi the result is hi, because the upper bound is applied last. A NaN passes
// through.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// A t outside 0 to 1 extrapolates: from 0 to 10 with t 1.5 gives 15.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Undoes Lerp: 15 between 10 and 20 gives 0.5, and so does 15 between 20 and 10. An empty range
// gives 0 instead of a division by zero.
inline float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// Lands exactly on the target instead of overshooting: from 0 to 10 in steps of 3 the values are
// 3, 6, 9, 10.
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// The tolerance grows with the larger value but does not fall below 1e-6: around 1000 it is about
// 0.001, around 0.01 it is 1e-6.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  Vector2 operator/(float s) const { return {x / s, y / s}; }
  bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  // Exact comparison: vectors that differ by a rounding error are unequal.
  bool operator==(const Vector3&) const = default;

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // A length of 1e-5 or less gives the zero vector, not a division by almost nothing. LookRotation
  // relies on this when it tests for a squared length of 0.
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
  }
  // One NaN or infinite component is enough to make this false.
  bool finite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, as swapping the arguments flips the sign: right cross up is forward. Parallel
  // vectors give zero.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Each axis is taken on its own, so the result may be neither input: (1, 5, 0) and (2, 3, 0)
  // give (1, 3, 0).
  static Vector3 Min(Vector3 a, Vector3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static Vector3 Max(Vector3 a, Vector3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // The step is measured along the straight line to the target, not per axis. The test for m of 0
  // keeps d / m defined even when maxDelta is negative.
  static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur;
    float m = d.magnitude();
    return (m <= maxDelta || m == 0.0f) ? target : cur + d / m * maxDelta;
  }
  // Shortens but does not lengthen: (3, 4, 0) has length 5, and with a limit of 2 becomes (1.2,
  // 1.6, 0).
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    float m = v.magnitude();
    return m > maxLength && m > 0 ? v / m * maxLength : v;
  }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Quaternion {
  // The default is the identity, since four zeros would not be a rotation.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  bool operator==(const Quaternion&) const = default;

  // The right-hand rotation is applied first, so the order of the factors matters.
  Quaternion operator*(Quaternion q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Expects a unit quaternion and does not normalise it. A turn of 90 degrees about up takes
  // forward to right: t * w adds (1, 0, 0) and the last cross product takes (0, 0, 1) away.
  Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  // A length near zero has no direction to keep and gives the identity.
  Quaternion normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m > 1e-8f ? Quaternion{x / m, y / m, z / m, w / m} : identity();
  }
  // Flipping the vector part is the inverse for unit quaternions; the length is not divided out.
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  // For unit quaternions this is the cosine of half the angle between them, negative when the two
  // have opposite signs. Slerp and Angle both build on that.
  static float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Degrees about a unit axis; positive turns clockwise looking along the axis.
  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about up has y and w both near 0.7071.
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  // z first, then x, then y, as the scenes are authored.
  static Quaternion Euler(float ex, float ey, float ez) {
    // Read right to left, as the rightmost factor acts first. eulerAngles() undoes exactly this
    // product, so a change of order here needs one there.
    return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) *
           AngleAxis(ez, Vector3::forward());
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  Vector3 eulerAngles() const;
  // Forward need not have unit length; a zero forward gives the identity.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  // The result lies between 0 and 180 degrees, and differences below about 0.16 degrees come back
  // as exactly 0.
  static float Angle(Quaternion a, Quaternion b);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
};

// Opaque white by default, and alpha is 1 when left out. Components are not limited to 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // Alpha is blended like the other channels, without premultiplying.
  static Color Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
};

}  // namespace rf
