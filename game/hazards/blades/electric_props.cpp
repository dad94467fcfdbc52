/*
 * Gives two electrical props a shared one-time shock and lets each show sparks in its own way. A
 * ragdoll collision or trigger entry leads to electricute, which runs a radius search and hands
 * the parts it reports to a callback. That callback calls the virtual ShowSparks and counts the
 * effects. The socket copies a template to the part, while the tower switches on an object already
 * placed in the scene.
 */
#include "game/hazards/blades/electric_props.h"

#include "engine/core/game_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/reflect/register.h"
#include "engine/render/particle_system.h"
#include "game/hazards/blades/collider_checks.h"
#include "game/hazards/radial_break.h"
#include "game/ragdoll/head_collision_break.h"

using namespace rf;

namespace hazards {

void ElectricProp::OnCollisionEnter(const Collision& c) {
  // A collision may arrive without a transform, so that is tested before the tag is read.
  if (c.transform && c.transform->gameObject().CompareTag("ragdoll")) electricute();
}

void ElectricProp::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("ragdoll")) electricute();
}

void ElectricProp::electricute() {
  if (!isElectricuted) {
    RadialBreak shock{transform().position(), searchRadius, closestDistance, forceMagnitude};
    // The sparks go to the first part found, however far it is.
    BreakInRadius(shock, [this](Collider&, headCollisionBreak& part) {
      // The count starts from a scene field: 0 allows one effect, and -2 would allow three, at -2,
      // -1 and 0.
      if (particleEffLimit > 0) return;
      ShowSparks(part);
      // Counted even when ShowSparks finds no effect to show, so a missing effect uses up the
      // allowance and does not warn for each part.
      ++particleEffLimit;
    });
  }
  // Set whether or not the search found a part, so a shock that reaches nothing still spends the
  // prop.
  isElectricuted = true;
}

void ElectricProp::CheckContacts(std::vector<ContentProblem>& out) const {
  if (!HasContactCollider(gameObject()))
    out.push_back({"", "no collider on its object, so no ragdoll contact can set it off"});
}

}  // namespace hazards

void electricSocket::ShowSparks(headCollisionBreak& part) {
  if (!particlePrefab) {
    Debug::LogWarning("electricSocket on '" + PathOf(gameObject()) + "' has no particlePrefab");
    return;
  }
  GameObject& sparks =
      Instantiate(*particlePrefab, part.transform().position(), Quaternion::identity());
  sparks.SetActive(true);  // the template may wait inactive in the scene
  // A copy without a ParticleSystem on its top object still appears, but nothing is played on it.
  if (auto* effect = sparks.GetComponent<ParticleSystem>()) effect->Play();
}

void electricSocket::CheckContent(std::vector<ContentProblem>& out) const {
  CheckContacts(out);
  if (!particlePrefab)
    out.push_back({"particlePrefab", "no spark effect to copy, so the shock shows nothing"});
  else if (!particlePrefab->GetComponent<ParticleSystem>())
    out.push_back({"particlePrefab", "'" + PathOf(*particlePrefab) + "' has no ParticleSystem"});
}

// The part is ignored: the sparks show wherever the effect object stands in the scene.
void electricTower::ShowSparks(headCollisionBreak&) {
  if (!electricParticles) {
    Debug::LogWarning("electricTower on '" + PathOf(gameObject()) + "' has no electricParticles");
    return;
  }
  electricParticles->SetActive(true);
  // Already active in the scene: start it all the same.
  if (auto* effect = electricParticles->GetComponent<ParticleSystem>()) effect->Play();
}

void electricTower::CheckContent(std::vector<ContentProblem>& out) const {
  CheckContacts(out);
  if (!electricParticles) {
    out.push_back(
        {"electricParticles", "no spark effect to switch on, so the shock shows nothing"});
    // The checks below dereference electricParticles, so a missing one ends the method here.
    return;
  }
  if (!electricParticles->GetComponent<ParticleSystem>())
    out.push_back(
        {"electricParticles", "'" + PathOf(*electricParticles) + "' has no ParticleSystem"});
  // An effect that is already active would be visible before the shock that should reveal it.
  if (electricParticles->activeSelf())
    out.push_back({"electricParticles",
                   "'" + PathOf(*electricParticles) + "' is active in the scene before any shock"});
}

namespace {

// One field list for both props, as the scene files name them.
template <class T>
void ElectricFields(TypeBuilder<T>& t) {
  using P = hazards::ElectricProp;
  // These members are declared in the base, so their addresses have type "member of ElectricProp";
  // the casts turn them into members of T, the class being registered.
  t.field("isElectricuted", static_cast<bool T::*>(&P::isElectricuted));
  t.field("closestDistance", static_cast<float T::*>(&P::closestDistance));
  t.field("searchRadius", static_cast<float T::*>(&P::searchRadius));
  t.field("forceMagnitude", static_cast<float T::*>(&P::forceMagnitude));
  t.field("particleEffLimit", static_cast<int T::*>(&P::particleEffLimit));
  t.op("electricute", static_cast<void (T::*)()>(&P::electricute));
}

}  // namespace

RF_COMPONENT(electricSocket, Behaviour) {
  ElectricFields(t);
  t.field("particlePrefab", &electricSocket::particlePrefab);
}

RF_COMPONENT(electricTower, Behaviour) {
  ElectricFields(t);
  t.field("electricParticles", &electricTower::electricParticles);
}
