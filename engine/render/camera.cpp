/*
 * Finds the cameras in use and converts points between world, viewport and screen. Viewport
 * coordinates run from 0 to 1 across the view, and z carries the depth in front of the camera. The
 * screen methods scale pixels to or from viewport values and leave the projection to the viewport
 * methods. Size and aspect come from Screen, so all cameras share them.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/reflect/register.h"
#include "engine/render/screen.h"

namespace rf {

RF_COMPONENT(Camera, Behaviour) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClipPlane", &Camera::nearClipPlane);
  t.field("farClipPlane", &Camera::farClipPlane);
  t.field("orthographic", &Camera::orthographic);
  t.field("orthographicSize", &Camera::orthographicSize);
  t.field("depth", &Camera::depth);
  t.field("clearFlags", &Camera::clearFlags);
  t.field("backgroundColor", &Camera::backgroundColor);
}

// Takes the first active and enabled camera on an object tagged MainCamera; the result is null
// when there is none, so callers must check.
Camera* Camera::main() {
  for (GameObject* go : engine().FindGameObjectsWithTag("MainCamera"))
    for (Camera* c : go->GetComponents<Camera>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  allCameras(out);
  return out;
}

// Leaves the active and enabled cameras in out, lowest depth first.
void Camera::allCameras(std::vector<Camera*>& out) {
  engine().FindObjectsOfType(out);
  std::erase_if(out, [](const Camera* c) { return !c->isActiveAndEnabled(); });
  // Few cameras, often one: an insertion sort keeps equal depths in order without
  // the buffer a stable sort takes.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j)
      std::swap(out[j], out[j - 1]);
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const {
  return pixelHeight() > 0 ? static_cast<float>(pixelWidth()) / pixelHeight() : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::View(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    // orthographicSize is half the view's height: size 5 at aspect 2 shows an area 20 wide and 10
    // high.
    float h = orthographicSize, w = h * aspect();
    return Matrix4x4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

// Moves 0..1 to -1..1 and scales by half the view's size at depth z. With orthographic size 5 and
// aspect 2, (1, 0.5, 10) gives (10, 0, 10). In perspective that half size grows with z.
Vector3 Camera::ViewportToView(Vector3 vp) const {
  float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
  float halfH =
      orthographic ? orthographicSize : vp.z * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  return {nx * halfH * aspect(), ny * halfH, vp.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
  return transform().position() + transform().rotation() * ViewportToView(vp);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  // Undoes the camera's position and then its rotation, which leaves z as the depth. Behind a
  // perspective camera z and halfH are negative, so x and y come out mirrored; callers should look
  // at the sign of z.
  Vector3 v = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
  float halfH =
      orthographic ? orthographicSize : v.z * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  if (std::fabs(halfH) < 1e-12f) halfH = 1e-12f;  // a point in the camera's plane
  return {(v.x / (halfH * aspect()) + 1) * 0.5f, (v.y / halfH + 1) * 0.5f, v.z};
}

// Takes two points one unit of depth apart, which suits both projections: orthographic rays come
// out parallel, perspective ones spread. The ray starts on the near plane, and vp.z is not used.
Ray Camera::ViewportPointToRay(Vector3 vp) const {
  Vector3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
  Vector3 farPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane + 1});
  return {nearPoint, (farPoint - nearPoint).normalized()};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 vp = WorldToViewportPoint(world);
  return {vp.x * pixelWidth(), vp.y * pixelHeight(), vp.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  // The minimum of 1 avoids a division by zero while the screen has no size.
  float w = std::max(1, pixelWidth()), h = std::max(1, pixelHeight());
  return ViewportToWorldPoint({s.x / w, s.y / h, s.z});
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
  float w = std::max(1, pixelWidth()), h = std::max(1, pixelHeight());
  return ViewportPointToRay({s.x / w, s.y / h, 0});
}

}  // namespace rf
