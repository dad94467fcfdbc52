// Holds which particle of a level's soft body is selected; the drag
// controllers clear it when the finger lifts.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class SoftBody;
class SoftBodySolver;
}  // namespace rf

class selectNearestObi : public rf::Behaviour {
 public:
  selectNearestObi() { SkipFrameCallbacks(); }

  int nearestParticleIndex = -1;  // -1: none
  rf::Ref<rf::SoftBody> softBody;
  rf::Ref<rf::SoftBodySolver> solver;
  rf::Ref<rf::Transform> target;
};
