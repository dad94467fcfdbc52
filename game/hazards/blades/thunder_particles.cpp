/*
 * Waits out a delay each time the object becomes active, then either cycles the object off and on
 * or destroys it.
 */
#include "game/hazards/blades/thunder_particles.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "engine/render/particle_system.h"

using namespace rf;

void EnableDisableThunderParticles::OnEnable() { StartCoroutine(CheckIfAlive()); }

Routine EnableDisableThunderParticles::CheckIfAlive() {
  // Without a ParticleSystem the routine ends before the wait, so the object is neither restarted
  // nor destroyed.
  if (!gameObject().GetComponent<ParticleSystem>()) co_return;
  co_await WaitForSeconds(delay);
  if (OnlyDeactivate) {
    // Switching off ends this routine; switching on restarts the effect and a new one.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
    co_return;
  }
  Destroy(&gameObject());
}

void EnableDisableThunderParticles::CheckContent(std::vector<ContentProblem>& out) const {
  if (!gameObject().GetComponent<ParticleSystem>())
    out.push_back({"", "no ParticleSystem on its object, so it neither restarts nor goes away"});
  // Zero is accepted; the negated form also reports NaN.
  if (!(delay >= 0)) out.push_back({"delay", "should be 0 s or more"});
}

RF_COMPONENT(EnableDisableThunderParticles, Behaviour) {
  t.field("OnlyDeactivate", &EnableDisableThunderParticles::OnlyDeactivate);
  t.field("delay", &EnableDisableThunderParticles::delay);
}
