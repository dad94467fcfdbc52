// Shadow casters that stood still since the last frame keep their depth in a map
// of their own, drawn again only when that set or the light's box changes; each
// frame copies it and adds what moves. Most of a level stands still while the
// ragdoll flies, and the software rasteriser pays for every caster's triangles.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/matrix.h"

namespace rf {

struct Mesh;

struct CasterPose {
  const Mesh* mesh;
  Matrix4x4 model;
};

class StillCasters {
 public:
  struct Split {
    std::vector<size_t> still, moving;  // indices into this frame's casters
    // The still set and the light's box are as they were last frame; until then
    // (a moving camera, things starting to move) the map is not worth keeping.
    bool settled = false;
    bool redrawStill = false;  // settled, and the still casters' map is out of date
    uint64_t stillKey = 0;     // names the still set and the light's box
  };
  // A caster is still when one with the same mesh and pose, bit for bit, was there
  // last frame. `lightViewProjection` is the map's box. The answer lives until the next call.
  const Split& Update(const std::vector<CasterPose>& casters, const Matrix4x4& lightViewProjection);

 private:
  Split split_;                                  // kept so that its lists keep their room
  std::vector<uint64_t> lastFrame_, thisFrame_;  // pose hashes; last frame's sorted
  std::optional<uint64_t> lastKey_;
  std::optional<uint64_t> drawnKey_;  // of the still set the map holds
};

}  // namespace rf
