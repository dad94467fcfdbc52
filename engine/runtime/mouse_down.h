// Sends OnMouseDown to the behaviours on the object whose collider is first
// under the pointer, seen along a ray from the main camera, in the frame the
// primary button goes down.
#pragma once

#include "engine/core/engine.h"

namespace rf {

class MouseDownSystem final : public EngineSystem {
 public:
  void BeginFrame() override;
};

}  // namespace rf
