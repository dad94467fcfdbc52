// The laser emitter's beam: cast every frame along the emitter's forward,
// drawn as a line to what it hits, with an effect where it ends. A ragdoll
// part under the beam that carries a LaserHitTarget loses health until it breaks.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class LineRenderer;
class ParticleSystem;
struct RaycastHit;
}  // namespace rf

// Texture scales of the beam: main (x, y), noise (z, w).
struct BeamTextureScales {
  float x = 1, y = 1, z = 1, w = 1;
};

class LaserBeam : public rf::Behaviour {
 public:
  int damageOverTime = 30;  // health per second under the beam
  rf::Ref<rf::GameObject> HitEffect;
  float HitOffset = 0;  // m the hit effect is lifted off the surface
  bool useLaserRotation = false;
  float MaxLength = 0;  // m, the ray's reach and the beam's length when nothing is hit
  rf::Ref<rf::LineRenderer> Laser;
  float MainTextureLength = 1;   // tiles per metre of beam
  float NoiseTextureLength = 1;  // tiles per metre of beam
  BeamTextureScales Length;
  bool LaserSaver = false;
  std::vector<rf::Ref<rf::ParticleSystem>> Effects;
  std::vector<rf::Ref<rf::ParticleSystem>> Hit;

  void Start() override;
  void Update() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

 private:
  void ScaleTextures();
  void OnHit(const rf::RaycastHit& hit, rf::Vector3 from);
  void OnMiss(rf::Vector3 from);
  void SetLength(float metres);
};
