/*
 * Registers the line's fields for reflection and gives checked access to its points, which are
 * kept as entered and turned into world space on request.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"

namespace rf {

RF_COMPONENT(LineRenderer, Renderer) {
  // The count has no member of its own: reading gives the size of `positions`, writing resizes it.
  t.property("positionCount", &LineRenderer::positionCount, &LineRenderer::setPositionCount);
  t.field("positions", &LineRenderer::positions);
  t.field("startWidth", &LineRenderer::startWidth);
  t.field("endWidth", &LineRenderer::endWidth);
  t.field("startColor", &LineRenderer::startColor);
  t.field("endColor", &LineRenderer::endColor);
  t.field("useWorldSpace", &LineRenderer::useWorldSpace);
  t.field("loop", &LineRenderer::loop);
}

void LineRenderer::SetPosition(int i, Vector3 p) {
  if (i < 0 || i >= positionCount()) {
    Debug::LogError(PathOf(gameObject()) + ": LineRenderer.SetPosition index " + std::to_string(i) +
                    " out of bounds (positionCount " + std::to_string(positionCount()) + ")");
    return;
  }
  positions[i] = p;
}

Vector3 LineRenderer::GetPosition(int i) const {
  // A bad index reads as zero without the error that SetPosition logs.
  return i >= 0 && i < positionCount() ? positions[i] : Vector3::zero();
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vector3> out;
  // The stored points stay local; only the returned copy is transformed.
  for (auto& p : positions) out.push_back(transform().TransformPoint(p));
  return out;
}

}  // namespace rf
