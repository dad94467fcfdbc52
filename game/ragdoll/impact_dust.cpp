#include "game/ragdoll/impact_dust.h"

#include <algorithm>
#include <cmath>

#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/physics/collision.h"
#include "engine/reflect/register.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

using namespace rf;

int ImpactDust::ParticlesFor(float impulse) const {
  if (!(impulse >= minImpulse) || impulsePerParticle <= 0) return 0;  // NaN raises nothing too
  float n = std::ceil(impulse / impulsePerParticle);
  return static_cast<int>(std::min(n, static_cast<float>(std::max(maxParticlesPerHit, 0))));
}

// Dust rises from what the player sees: not from the level's invisible walls, nor
// where one ragdoll's limbs meet each other, often in mid-air.
bool ImpactDust::RaisesDust(const GameObject& other) const {
  if (other.GetComponent<ImpactDust>()) {  // a body part, drawn by its ragdoll's skin
    auto* rig = gameObject().GetComponentInParent<RagdollPuppet>();
    return !rig || rig != other.GetComponentInParent<RagdollPuppet>();
  }
  return other.GetComponentInParent<Renderer>() || other.GetComponentInChildren<Renderer>();
}

void ImpactDust::OnCollisionEnter(const Collision& c) {
  if (!dust) return;
  if (c.gameObject && !RaisesDust(*c.gameObject)) return;
  int n = ParticlesFor(c.impulse.magnitude());
  if (n == 0) return;
  Vector3 at = c.contactCount() > 0 ? c.GetContact(0).point : transform().position();
  dust->transform().setPosition(at);
  dust->Emit(n);
}

RF_COMPONENT(ImpactDust, Behaviour) {
  t.field("dust", &ImpactDust::dust);
  t.field("minImpulse", &ImpactDust::minImpulse);
  t.field("impulsePerParticle", &ImpactDust::impulsePerParticle);
  t.field("maxParticlesPerHit", &ImpactDust::maxParticlesPerHit);
}
