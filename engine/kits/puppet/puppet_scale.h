// A uniform master scale for a whole puppet (1 = authored size). Each time it
// changes, the puppet's object is rescaled, its bodies are moved apart or
// together about the point under their centre of mass at the lowest body's
// height (a standing ragdoll keeps its feet down), masses follow the cube of the scale,
// colliders and joint anchors follow the objects' scale, and the muscles'
// strength follows the inertia they turn.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/result.h"

namespace rf {

class RagdollPuppet;
class Rigidbody;

class PuppetScale : public Behaviour {
 public:
  float masterScale() const { return masterScale_; }
  Status setMasterScale(float s);  // more than 0; applied at once once started

  void Start() override;
  void LateUpdate() override;

 private:
  void Capture();
  void Apply();

  float masterScale_ = 1;
  float applied_ = 1;
  bool captured_ = false;
  Vector3 authoredScale_ = Vector3::one();
  std::vector<Rigidbody*> bodies_;  // parents before children
  std::vector<float> authoredMasses_;
};

}  // namespace rf
