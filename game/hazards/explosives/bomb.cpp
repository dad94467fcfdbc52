/*
 * Breaks and pushes ragdoll parts around the bomb, by two routes that meet in RadialBlast. A
 * ragdoll contact goes through blastBomb, which also shows the effect and deactivates the bomb;
 * blast differs in its reach and does neither. Both share isexploded, so whichever comes first
 * does the pushing.
 */
#include "game/hazards/explosives/bomb.h"

#include "engine/physics/collision.h"
#include "engine/reflect/register.h"
#include "game/hazards/explosives/scene_checks.h"
#include "game/hazards/radial_break.h"

using namespace rf;

void bomb::OnCollisionEnter(const Collision& c) {
  // Looked up before the tag test, on every contact; until the first one, bombsCollection holds
  // only what was set from outside.
  bombsCollection = gameObject().GetComponentInParent<::bombsCollection>();
  if (c.transform && c.transform->gameObject().CompareTag("ragdoll")) blastBomb();
}

void bomb::RadialBlast(float closest) {
  if (!isexploded)
    hazards::BreakInRadius({transform().position(), searchRadius, closest, forceMagnitude});
  isexploded = true;
}

void bomb::blastBomb() {
  RadialBlast(closestDistance);
  // The effect shows even after a remote blast: the bomb is used up either way.
  if (particle2) {
    // Moved before it is switched on, so the effect appears where the bomb is now, not where the
    // scene placed it.
    particle2->transform().setPosition(transform().position());
    particle2->SetActive(true);
  }
  gameObject().SetActive(false);
  if (bombsCollection) bombsCollection->DeactivateAllChildren();
}

// With the default searchRadius of 50, a reach of 1000 leaves the search sphere as the only limit.
void bomb::blast() { RadialBlast(kRemoteClosestDistance); }

void bomb::CheckContent(std::vector<ContentProblem>& out) const {
  if (!hazards::HasSolidCollider(gameObject())) return;  // only the remote blast can set it off
  if (!particle2)
    out.push_back({"particle2",
                   "no explosion effect: a ragdoll touching the bomb blows it up "
                   "without a flash"});
  else
    hazards::CheckHiddenEffect(*particle2, &gameObject(), "particle2", "the contact blast", out);
}

RF_COMPONENT(bombsCollection, Behaviour) {
  t.op("DeactivateAllChildren", &bombsCollection::DeactivateAllChildren);
}

RF_COMPONENT(bomb, Behaviour) {
  t.field("searchRadius", &bomb::searchRadius);
  t.field("forceMagnitude", &bomb::forceMagnitude);
  t.field("isexploded", &bomb::isexploded);
  t.field("closestDistance", &bomb::closestDistance);
  t.field("particle2", &bomb::particle2);
  t.field("bombsCollection", &bomb::bombsCollection);
  t.op("blastBomb", &bomb::blastBomb);
  t.op("blast", &bomb::blast);
}
