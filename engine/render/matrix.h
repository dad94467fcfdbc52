// 4x4 matrices for the renderer, column-major as GL expects, in the world's
// left-handed frame (x right, y up, +z forward).
#pragma once

#include <array>

#include "engine/core/math.h"

namespace rf {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
};

struct Matrix4x4 {
  std::array<float, 16> m{};  // m[column * 4 + row]

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  static Matrix4x4 Identity();
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
  // Looking along +z in view space; depth maps near -> -1, far -> +1.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float near, float far);
  static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float near,
                                float far);
  // World -> view of an eye at `eye` with rotation `rotation` (no scale).
  static Matrix4x4 View(Vector3 eye, Quaternion rotation);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  Vector3 MultiplyPoint(Vector3 p) const;  // with the perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 Inverse() const;  // identity when singular
  Matrix4x4 Transposed() const;
};

}  // namespace rf
