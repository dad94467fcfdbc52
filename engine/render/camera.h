// Cameras. Screen points are pixels with the origin at the bottom-left, y up;
// their z is the depth in metres along the camera's forward axis.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/enum_codec.h"
#include "engine/render/matrix.h"
#include "engine/render/ray.h"

namespace rf {

enum class CameraClearFlags { Skybox, SolidColor, Depth };
template <>
struct EnumNames<CameraClearFlags> {
  static constexpr std::pair<CameraClearFlags, const char*> values[] = {
      {CameraClearFlags::Skybox, "Skybox"},
      {CameraClearFlags::SolidColor, "SolidColor"},
      {CameraClearFlags::Depth, "Depth"}};
};
template <>
struct Codec<CameraClearFlags> : NamedEnumCodec<CameraClearFlags> {};

class Camera : public Behaviour {
 public:
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;  // metres
  float farClipPlane = 1000;   // metres
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height, metres
  float depth = 0;             // cameras draw in increasing depth
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  // The first enabled camera on an active object tagged "MainCamera".
  static Camera* main();
  // Enabled cameras on active objects, in drawing order.
  static std::vector<Camera*> allCameras();
  // The same into `out`, for a caller that keeps the list from frame to frame.
  static void allCameras(std::vector<Camera*>& out);

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Ray ScreenPointToRay(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

 private:
  // View-space point (metres, camera at the origin looking along +z) of a viewport point.
  Vector3 ViewportToView(Vector3 viewport) const;
};

}  // namespace rf
