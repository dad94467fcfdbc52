/*
 * Reacts to objects entering trigger volumes in vehicle scenes. HelliTrigger acts at once by
 * enabling the camera's follow component, while Trigger switches one object on immediately and
 * schedules SetParent by name to detach the rider later. The remaining two components are only
 * registered here and have no behaviour of their own.
 */
#include "game/hazards/vehicles/level_triggers.h"

#include "engine/kits/rider/rider_limb_ik.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "game/camera/camera_follow.h"

using namespace rf;

namespace {

bool HasTriggerVolume(const GameObject& go) {
  for (Collider* c : go.GetComponents<Collider>())
    if (c->isTrigger()) return true;
  return false;
}

}  // namespace

void HelliTrigger::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("ragdoll") || !mainCam) return;
  // Further ragdoll parts entering only enable it again, which changes nothing.
  if (auto* follow = mainCam->GetComponent<cameraFollow>()) follow->setEnabled(true);
}

void HelliTrigger::CheckContent(std::vector<ContentProblem>& out) const {
  if (!mainCam)
    out.push_back({"mainCam", "no camera to follow the ragdoll"});
  else if (!mainCam->GetComponent<cameraFollow>())
    out.push_back({"mainCam", "the camera has no cameraFollow to switch on"});
  if (!HasTriggerVolume(gameObject()))
    out.push_back({"", "no trigger collider on its object: the ragdoll never arrives"});
}

void Trigger::OnTriggerEnter(Collider& other) {
  // The tag is expected on the object that enters, not on this one.
  if (!other.gameObject().CompareTag("Trigger")) return;
  // A second trip restarts the wait.
  CancelInvoke("SetParent");
  // Trips at 0 s and 1 s lead to a single SetParent at 2.5 s. PM does not wait for it.
  Invoke("SetParent", kDismountDelay);
  if (PM) PM->SetActive(true);
}

void Trigger::SetParent() {
  // The limbs are released even when player or scooty is unset.
  for (const Ref<RiderLimbIK>& limb : ik)
    if (limb) limb->setEnabled(false);
  // The rider moves to the scooter's own parent and so becomes its sibling, no longer carried
  // along by it. The true keeps the rider's world pose, so there is no jump at the change.
  if (player && scooty) player->transform().SetParent(scooty->transform().parent(), true);
}

void Trigger::CheckContent(std::vector<ContentProblem>& out) const {
  if (!player) out.push_back({"player", "no rider to take off"});
  if (!scooty) out.push_back({"scooty", "no scooter to take the rider off"});
  if (!HasTriggerVolume(gameObject()))
    out.push_back({"", "no trigger collider on its object: the scooter never trips it"});
  // Looks through the scene rather than this object, because the tag belongs to whatever trips the
  // volume.
  if (engine().FindGameObjectsWithTag("Trigger").empty())
    out.push_back({"", "nothing in the scene is tagged \"Trigger\": no scooter ever trips it"});
}

RF_COMPONENT(HelliTrigger, Behaviour) { t.field("mainCam", &HelliTrigger::mainCam); }

RF_COMPONENT(Trigger, Behaviour) {
  t.field("player", &Trigger::player);
  t.field("scooty", &Trigger::scooty);
  t.field("PM", &Trigger::PM);
  t.field("ik", &Trigger::ik);
  // SetParent is scheduled and cancelled by this same name, so a rename has to cover all three
  // strings.
  t.op("SetParent", &Trigger::SetParent);
}

RF_COMPONENT(AirPlaneTrigger, Behaviour) {}

RF_COMPONENT(triggerWayPointBasketBall, Behaviour) {
  t.field("nextTarget", &triggerWayPointBasketBall::nextTarget);
}
