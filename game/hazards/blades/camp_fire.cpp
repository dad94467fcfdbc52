/*
 * Lets a list of held bodies fall when the first ragdoll part enters the trigger. The entry
 * handler sets its flag, makes the bodies non-kinematic and then switches its own object off.
 * CheckContent looks for setups in which that sequence would drop nothing or drop a body too
 * early.
 */
#include "game/hazards/blades/camp_fire.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"
#include "game/hazards/blades/collider_checks.h"

using namespace rf;

void campFire::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("ragdoll") || istriggered) return;
  istriggered = true;
  // An empty entry is skipped, so one missing body does not hold up the rest.
  for (auto& body : rigidbodies)
    if (body) body->setIsKinematic(false);
  // Switching off also takes the object's children out of the scene, so a released body must not
  // sit under it.
  gameObject().SetActive(false);
}

void campFire::CheckContent(std::vector<ContentProblem>& out) const {
  if (!hazards::HasTriggerVolume(gameObject()))
    out.push_back({"", "no trigger collider on its object, so nothing sets it off"});
  if (rigidbodies.empty()) out.push_back({"rigidbodies", "holds no bodies, so nothing falls"});
  for (size_t i = 0; i < rigidbodies.size(); ++i) {
    const Ref<Rigidbody>& body = rigidbodies[i];
    std::string which = "body " + std::to_string(i);
    // The none test comes first because the later branches dereference the body; each entry yields
    // at most one problem.
    if (!body)
      out.push_back({"rigidbodies", which + " is none"});
    else if (!body->isKinematic())
      out.push_back(
          {"rigidbodies", which + " ('" + PathOf(body->gameObject()) +
                              "') is not kinematic, so it falls before the fire lets go"});
    else if (body->transform().IsChildOf(transform()))
      out.push_back({"rigidbodies", which + " ('" + PathOf(body->gameObject()) +
                                        "') is under the fire's object, which switches off"});
  }
}

RF_COMPONENT(campFire, Behaviour) {
  t.field("rigidbodies", &campFire::rigidbodies);
  t.field("istriggered", &campFire::istriggered);
}
