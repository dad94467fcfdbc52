/*
 * Plays one assigned particle effect at each entry of a collider tagged "breaker", with no
 * once-only flag.
 */
#include "game/hazards/blades/hammer_smoke_emitter.h"

#include "engine/core/game_api.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "engine/render/particle_system.h"
#include "game/hazards/blades/collider_checks.h"

using namespace rf;

void hammerSmokeEmitter::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("breaker")) EnableParticleEffect();
}

// Also registered as an operation, so it can run without a trigger entry and tests the effect
// itself.
void hammerSmokeEmitter::EnableParticleEffect() {
  if (!particleEffect) {
    Debug::LogWarning("Particle effect is not assigned to the script.");
    return;
  }
  Debug::Log("played");
  particleEffect->Play();
}

// Reports both halves of the setup separately, since either one missing means no smoke.
void hammerSmokeEmitter::CheckContent(std::vector<ContentProblem>& out) const {
  if (!particleEffect) out.push_back({"particleEffect", "no smoke effect to play"});
  if (!hazards::HasTriggerVolume(gameObject()))
    out.push_back({"", "no trigger collider on its object, so no strike makes smoke"});
}

RF_COMPONENT(hammerSmokeEmitter, Behaviour) {
  t.field("particleEffect", &hammerSmokeEmitter::particleEffect);
  t.op("EnableParticleEffect", &hammerSmokeEmitter::EnableParticleEffect);
}
