/*
 * Moves two texture offsets of the line's material a little each frame, scaled by the frame time.
 */
#include "engine/kits/laser/beam_scroll.h"

#include <cmath>

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "engine/render/line_renderer.h"

namespace rf {

namespace {
// Offsets wrap at whole tiles so long runs keep their float precision.
float Wrap(float v) { return v - std::floor(v); }
}  // namespace

void LaserBeamScroll::Update() {
  auto* line = GetComponent<LineRenderer>();
  if (!line || !line->sharedMaterial()) return;
  Material* m = line->material();
  float dt = Time::deltaTime();
  for (auto [prop, speed] : {std::pair{"_MainTex", mainSpeed}, std::pair{"_Noise", noiseSpeed}}) {
    // A material that lacks one of the textures still scrolls the other.
    if (!m->HasProperty(prop)) continue;
    Vector2 o = m->GetTextureOffset(prop);
    // Wrapping also handles negative speeds: 0.01 - 1.5 * 0.02 = -0.02 becomes 0.98, which looks
    // the same on a repeating texture.
    m->SetTextureOffset(prop, {Wrap(o.x + speed * dt), o.y});
  }
}

RF_COMPONENT(LaserBeamScroll, Behaviour) {
  t.field("mainSpeed", &LaserBeamScroll::mainSpeed);
  t.field("noiseSpeed", &LaserBeamScroll::noiseSpeed);
}

}  // namespace rf
