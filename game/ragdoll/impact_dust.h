// On a body part: a puff of dust where the part hits something, more of it the
// harder the hit. One shared effect serves every part; it is moved to the contact.
// Invisible walls and parts of one ragdoll meeting each other raise none.
#pragma once

#include "engine/core/engine.h"

namespace rf {
class ParticleSystem;
struct Collision;
}  // namespace rf

class ImpactDust : public rf::Behaviour {
 public:
  rf::Ref<rf::ParticleSystem> dust;
  float minImpulse = 6;          // N s: softer touches raise nothing
  float impulsePerParticle = 4;  // N s
  int maxParticlesPerHit = 36;

  void OnCollisionEnter(const rf::Collision& c) override;
  // How many particles a hit of `impulse` N s raises.
  int ParticlesFor(float impulse) const;
  // Whether a hit on `other` raises any.
  bool RaisesDust(const rf::GameObject& other) const;
};
