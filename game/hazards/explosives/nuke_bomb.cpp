/*
 * On the first ragdoll contact, shows the blast object, breaks the parts around the bomb and hides
 * the mesh. Two flags divide the work: iscollided ends the handling of contacts, isexploded ends
 * the pushing. blastBomb called on its own sets only isexploded, so a later ragdoll contact still
 * shows the blast object and hides the mesh but pushes nothing.
 */
#include "game/hazards/explosives/nuke_bomb.h"

#include "engine/core/game_api.h"
#include "engine/physics/collision.h"
#include "engine/reflect/register.h"
#include "engine/render/renderer.h"
#include "game/hazards/explosives/scene_checks.h"
#include "game/hazards/radial_break.h"

using namespace rf;

void nukeBomb::OnCollisionEnter(const Collision& c) {
  if (iscollided || !c.gameObject || !c.gameObject->CompareTag("ragdoll")) return;
  SpawnObject();
  blastBomb();
  iscollided = true;
  // The collider stays: the ragdoll goes on landing on the spent bomb.
  if (auto* mesh = GetComponent<MeshRenderer>()) mesh->setEnabled(false);
}

void nukeBomb::SpawnObject() {
  // OnCollisionEnter goes on to the blast after this return, so a missing object costs only the
  // visuals.
  if (!objectPrefab) {
    Debug::LogError("nukeBomb: the blast object is not assigned");
    return;
  }
  objectPrefab->SetActive(true);
}

void nukeBomb::blastBomb() {
  if (!isexploded)
    hazards::BreakInRadius({transform().position(), searchRadius, closestDistance, forceMagnitude});
  isexploded = true;
}

void nukeBomb::CheckContent(std::vector<ContentProblem>& out) const {
  // The owner is passed as null because this object stays active and hides only its mesh, so a
  // blast object placed under it can still show.
  if (!objectPrefab)
    out.push_back({"objectPrefab",
                   "no blast object: the nuke breaks the ragdoll with nothing "
                   "to see, and logs an error"});
  else
    hazards::CheckHiddenEffect(*objectPrefab, nullptr, "objectPrefab", "the blast", out);
  if (!hazards::HasSolidCollider(gameObject()))
    out.push_back({"", "no solid collider on this object, so no ragdoll can touch it off"});
}

RF_COMPONENT(nukeBomb, Behaviour) {
  t.field("objectPrefab", &nukeBomb::objectPrefab);
  t.field("iscollided", &nukeBomb::iscollided);
  t.field("isexploded", &nukeBomb::isexploded);
  t.field("searchRadius", &nukeBomb::searchRadius);
  t.field("closestDistance", &nukeBomb::closestDistance);
  t.field("forceMagnitude", &nukeBomb::forceMagnitude);
  t.op("SpawnObject", &nukeBomb::SpawnObject);
  t.op("blastBomb", &nukeBomb::blastBomb);
}
