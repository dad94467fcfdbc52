/*
 * Collision handlers that turn kinematic bodies dynamic so that physics takes them over.
 * MirrorBroker acts on the body that hits it and keeps no state, while collisionOnBreaker acts on
 * its own body and on the parts listed by the LevelManager, both looked up in Start. Tags decide
 * which contacts count.
 */
#include "game/hazards/breakables/release_on_touch.h"

#include "engine/core/game_api.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"
#include "game/flow/level_manager.h"

using namespace rf;

void MirrorBroker::OnCollisionEnter(const Collision& c) {
  if (!c.rigidbody) return;
  GameObject& other = c.rigidbody->gameObject();
  if (other.CompareTag("UseObject")) {
    // Both switches are needed for a fall: a kinematic body ignores gravity, and a dynamic one
    // with gravity off would hang until pushed.
    c.rigidbody->setIsKinematic(false);
    c.rigidbody->setUseGravity(true);
  }
  // From now on the seesaw strikes like any breaking prop.
  if (other.CompareTag("SeeSaw")) other.tag = "breaker";
}

void MirrorBroker::CheckContent(std::vector<ContentProblem>& out) const {
  if (engine().FindGameObjectsWithTag("UseObject").empty() &&
      engine().FindGameObjectsWithTag("SeeSaw").empty())
    out.push_back({"",
                   "nothing in the level is tagged \"UseObject\" or \"SeeSaw\", so touching "
                   "it releases nothing"});
}

void collisionOnBreaker::Start() {
  rigidbody = gameObject().GetComponent<Rigidbody>();
  levelmanager = LevelManager::instance;
  actualTank = engine().Find("actualTank");
}

void collisionOnBreaker::OnCollisionEnter(const Collision& c) {
  if (!c.gameObject || !c.gameObject->CompareTag("ragdoll")) return;
  // Comes before the manager check, so the tank's own body is released even in a level without a
  // LevelManager.
  if (rigidbody) rigidbody->setIsKinematic(false);
  if (!levelmanager) return;
  for (auto& part : levelmanager->partsToEffectTankLevel)
    if (part) part->setIsKinematic(false);
}

void collisionOnBreaker::CheckContent(std::vector<ContentProblem>& out) const {
  if (!gameObject().GetComponent<Rigidbody>())
    out.push_back({"rigidbody", "no Rigidbody on its object to release"});
  // A level with no LevelManager is not reported here, only one whose list is empty.
  LevelManager* level = LevelManager::instance.get();
  if (level && level->partsToEffectTankLevel.empty())
    out.push_back({"", "the level's LevelManager lists no partsToEffectTankLevel to release"});
}

RF_COMPONENT(MirrorBroker, Behaviour) {}

RF_COMPONENT(collisionOnBreaker, Behaviour) {
  t.field("rigidbody", &collisionOnBreaker::rigidbody);
  t.field("levelmanager", &collisionOnBreaker::levelmanager);
  t.field("actualTank", &collisionOnBreaker::actualTank);
}
