// Grabs the particle of a soft body nearest to a press and drags it with the
// pointer until the button lifts: each step the particle is sent toward the
// point under the pointer (at the depth it was grabbed) at a speed that closes
// a share of the gap, which pulls like a stiff, damped spring. It reports how far from the
// press its last pick was, and raises a pick and a drop event that a scene
// connects to other components' operations by name.
#pragma once

#include <limits>

#include "engine/core/engine.h"
#include "engine/ui/button.h"

namespace rf {

class Camera;
class SoftBody;

class ParticlePicker : public Behaviour {
 public:
  Ref<SoftBody> softBody;
  Ref<Camera> camera;     // none: the main camera
  float pickDepth = 10;   // metres along the view ray where a press is taken
  float pickRadius = 1;   // metres: a particle farther from the press is not picked
  float followRate = 12;  // per second: share of the gap closed each second
  float maxSpeed = 25;    // metres per second the held particle is sent at, at most
  ButtonClickedEvent onParticlePicked;
  ButtonClickedEvent onParticleDropped;

  int pickedParticle = -1;  // the particle held now, -1 for none
  // Metres from the last press to the particle it picked; infinite when it picked none.
  float lastPickDistance = std::numeric_limits<float>::infinity();

  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void CheckContent(std::vector<ContentProblem>& out) const override;

 private:
  Camera* View() const;
  void Pick();
  void Drop();

  float holdDepth_ = 10;  // metres along the view axis the held particle is dragged at
};

}  // namespace rf
