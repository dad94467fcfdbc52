/*
 * Estimates which pixels the shadows of some casters can touch on a receiver, and splits a region
 * around a hole. ShadowReach sweeps each caster's box along the light, cuts it to the receiver,
 * projects the rest with ScreenRect and merges the results with Union. Where a projection cannot
 * be trusted the whole screen is returned, so the estimate errs on the large side.
 */
#include "engine/render/shadow_reach.h"

#include <algorithm>
#include <cmath>

namespace rf {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  // An empty rectangle is passed over, since its corners would otherwise stretch the result
  // towards them.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

WorldBox WorldBounds(const MeshDraw& d) {
  Vector3 lo = d.mesh->boundsMin, hi = d.mesh->boundsMax;
  Vector3 centre = d.model.MultiplyPoint3x4((lo + hi) * 0.5f);
  Vector3 half = (hi - lo) * 0.5f;
  // Each world axis reaches as far as the absolute rows of the model matrix allow.
  Vector3 extent;
  for (int row = 0; row < 3; ++row) {
    // A cube of half size 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x, so
    // the box still holds all of it.
    float e = std::fabs(d.model.at(row, 0)) * half.x + std::fabs(d.model.at(row, 1)) * half.y +
              std::fabs(d.model.at(row, 2)) * half.z;
    (row == 0 ? extent.x : row == 1 ? extent.y : extent.z) = e;
  }
  return {centre - extent, centre + extent};
}

PixelRect ScreenRect(const WorldBox& box, const Matrix4x4& viewProjection, int width, int height) {
  const PixelRect screen{0, 0, width, height};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the index choose max or min per axis: corner 5 is max x, min y, max z.
    Vector4 p{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
              corner & 4 ? box.max.z : box.min.z, 1};
    Vector4 clip = viewProjection * p;
    // A corner at or behind the eye plane has no usable projection, so the box may cover anything.
    if (clip.w <= 1e-4f) return screen;
    // Maps -1 to 1 onto the width: 0.5 on a screen 800 wide lands at 600.
    float x = (clip.x / clip.w * 0.5f + 0.5f) * width;
    float y = (clip.y / clip.w * 0.5f + 0.5f) * height;
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  // A pixel of slack each way for the rasteriser's rounding; clamped before the
  // conversion, as a corner near the eye plane lands far off screen.
  auto pixel = [](float v, int limit) {
    return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit)));
  };
  PixelRect r{pixel(std::floor(x0) - 1, width), pixel(std::floor(y0) - 1, height),
              pixel(std::ceil(x1) + 1, width), pixel(std::ceil(y1) + 1, height)};
  return r.Empty() ? PixelRect{} : r;
}

PixelRect ShadowReach(const std::vector<WorldBox>& casters, float spread, Vector3 lightDirection,
                      const WorldBox& receiver, const Matrix4x4& viewProjection, int width,
                      int height) {
  const Vector3 pad = Vector3::one() * spread;
  Vector3 dir = lightDirection.normalized();
  // A light that is nearly level or shines upwards would make the sweep endless or the division
  // below blow up.
  if (dir.y > -0.05f) return {0, 0, width, height};
  const float down = -dir.y;
  PixelRect reach;
  for (const WorldBox& unpadded : casters) {
    const WorldBox c{unpadded.min - pad, unpadded.max + pad};
    // A receiver point lit through the caster lies on c + dir * t with its height
    // inside the receiver's, so t is in [t0, t1].
    float t0 = std::max(0.0f, (c.min.y - receiver.max.y) / down);
    // A caster at heights 2 to 3 over a receiver at 0 to 1, with down 0.5, gives t from 2 to 6. A
    // caster wholly below the receiver ends with t1 under t0 and is skipped.
    float t1 = (c.max.y - receiver.min.y) / down;
    if (t1 < t0) continue;
    // Both ends are compared because the light may lean either way in x and z. The box around the
    // slanted sweep is larger than the sweep itself.
    WorldBox swept{Vector3::Min(c.min + dir * t0, c.min + dir * t1),
                   Vector3::Max(c.max + dir * t0, c.max + dir * t1)};
    WorldBox hit{Vector3::Max(swept.min, receiver.min), Vector3::Min(swept.max, receiver.max)};
    if (hit.min.x > hit.max.x || hit.min.y > hit.max.y || hit.min.z > hit.max.z) continue;
    reach = Union(reach, ScreenRect(hit, viewProjection, width, height));
  }
  return reach;
}

FewRects RectsAround(const PixelRect& hole, const PixelRect& within) {
  FewRects out;
  if (within.Empty()) return out;
  // The hole is first cut to the region, so parts of it outside cannot produce pieces beyond the
  // edge.
  PixelRect h{std::max(hole.x0, within.x0), std::max(hole.y0, within.y0),
              std::min(hole.x1, within.x1), std::min(hole.y1, within.y1)};
  if (h.Empty()) {
    out.rects[out.count++] = within;
    return out;
  }
  // Below and above take the full width, left and right only the hole's rows, so no pixel is
  // covered twice. A hole from (20, 30) to (60, 70) in a 100 by 100 region leaves rows 0 to 30,
  // rows 70 to 100, and columns 0 to 20 and 60 to 100 between them.
  for (PixelRect r : {PixelRect{within.x0, within.y0, within.x1, h.y0},  // below
                      PixelRect{within.x0, h.y1, within.x1, within.y1},  // above
                      PixelRect{within.x0, h.y0, h.x0, h.y1},            // left
                      PixelRect{h.x1, h.y0, within.x1, h.y1}})           // right
    if (!r.Empty()) out.rects[out.count++] = r;
  return out;
}

}  // namespace rf
