// Where on screen shadows can fall: big receivers look the shadow map up only
// there, as the software rasteriser pays for each look-up in every pixel.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/render/render_backend.h"

namespace rf {

struct WorldBox {
  Vector3 min, max;  // metres
};

// Pixels [x0, x1) x [y0, y1), bottom-left origin.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
};

// The smallest rectangle holding both.
PixelRect Union(const PixelRect& a, const PixelRect& b);
// The draw's mesh bounds carried through its model matrix.
WorldBox WorldBounds(const MeshDraw& d);
// The screen rectangle of a box; the whole screen when part of it is at or behind the eye.
PixelRect ScreenRect(const WorldBox& box, const Matrix4x4& viewProjection, int width, int height);
// The screen rectangle holding every point of `receiver` that a caster's shadow can reach
// along `lightDirection` (the way light travels), `spread` metres past the caster at most.
// The whole screen when the light does not shine downwards; empty when no caster can
// shade the receiver.
PixelRect ShadowReach(const std::vector<WorldBox>& casters, float spread, Vector3 lightDirection,
                      const WorldBox& receiver, const Matrix4x4& viewProjection, int width,
                      int height);
// Up to four rectangles, held in place (no list is made for them).
struct FewRects {
  std::array<PixelRect, 4> rects;
  size_t count = 0;
  const PixelRect* begin() const { return rects.data(); }
  const PixelRect* end() const { return rects.data() + count; }
};
// Up to four rectangles that cover `within` outside `hole`.
FewRects RectsAround(const PixelRect& hole, const PixelRect& within);

}  // namespace rf
