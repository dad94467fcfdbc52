/*
 * Measures each draw's bounding sphere in pixels and swaps small draws' meshes in place, within
 * the view's own list.
 */
#include "engine/render/detail_level.h"

#include <algorithm>
#include <cmath>

namespace rf {

float BoundingRadius(const MeshDraw& d) {
  Vector3 lo = d.mesh->boundsMin, hi = d.mesh->boundsMax;
  float r = std::max(Vector3(lo).magnitude(), Vector3(hi).magnitude());
  float s = 0;
  // The longest model column is the largest axis scale: scales 1, 3, 2 turn radius 0.5 into 1.5.
  for (int c = 0; c < 3; ++c)
    s = std::max(s, Vector3{d.model.at(0, c), d.model.at(1, c), d.model.at(2, c)}.magnitude());
  return r * s;
}

float ScreenDiameter(const MeshDraw& d, const CameraView& v, int screenHeight) {
  const float r = BoundingRadius(d);
  Vector3 centre{d.model.at(0, 3), d.model.at(1, 3), d.model.at(2, 3)};
  // Clip-space w is the distance along the view axis (1 for an orthographic camera).
  Vector4 clip = v.projection * (v.view * Vector4{centre.x, centre.y, centre.z, 1});
  const bool orthographic = v.projection.at(3, 3) == 1;
  // Keeps w positive for the division below.
  if (!orthographic && clip.w <= r) return static_cast<float>(screenHeight);
  // Diameter 2r times half the height, so the twos cancel: 0.5 * 1.732 * 1080 / 10 is about 93.5
  // pixels, low detail.
  return r * v.projection.at(1, 1) * screenHeight / clip.w;
}

void UseLowDetailWhenSmall(CameraView& v, int screenHeight) {
  for (MeshDraw& d : v.meshes) {
    if (!d.mesh) continue;
    // Measured before the swap, from the mesh's own bounds.
    d.shadowPerVertex = ScreenDiameter(d, v, screenHeight) < kLowDetailBelowPixels;
    if (d.shadowPerVertex) d.mesh = LowDetailMesh(d.mesh);
  }
}

}  // namespace rf
