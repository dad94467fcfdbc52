// The soft-body solver's settings for a scene: how finely the solids are
// sampled for soft contacts and how thick the air is. The solver itself is the
// physics world's; with no SoftBodySolver in a scene these defaults apply.
#pragma once

#include "engine/core/engine.h"

namespace rf {

class SoftBodySolver : public Behaviour {
 public:
  SoftBodySolver() { SkipFrameCallbacks(); }

  float contactCellSize = 0.1f;  // metres: the grid each solid's distance field is sampled on
  float airDensity = 1.2f;       // kg per cubic metre, for the drag on the skin

  void OnEnable() override;
  void CheckContent(std::vector<ContentProblem>& out) const override;
};

}  // namespace rf
