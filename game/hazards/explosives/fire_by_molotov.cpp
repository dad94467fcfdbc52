/*
 * Turns one trigger entry into a timed sequence. OnTriggerEnter shows the objects in turnOnObject
 * and hides the molotov's mesh at once, then leaves turnOfCans and bombBlast to two delayed calls.
 * Both delays count from the entry, so the blast comes 0.1 s after the cans vanish.
 */
#include "game/hazards/explosives/fire_by_molotov.h"

#include "engine/reflect/register.h"
#include "engine/render/renderer.h"
#include "game/hazards/explosives/bomb.h"
#include "game/hazards/explosives/scene_checks.h"

using namespace rf;

void fireByMolotov::Start() {
  meshRenderer = GetComponent<MeshRenderer>();
  bomb = GetComponent<::bomb>();
}

void fireByMolotov::OnTriggerEnter(Collider&) {
  // Without this latch a second body, or another collider of the same one, would queue both
  // delayed calls again.
  if (isentered) return;
  isentered = true;
  for (auto& on : turnOnObject)
    if (on) on->SetActive(true);
  // Invoke takes the method by name, so a rename has to be carried into this string and the
  // registration below.
  Invoke("turnOfCans", kCansDelay);
  if (meshRenderer) meshRenderer->setEnabled(false);
  Invoke("bombBlast", kBlastDelay);
}

void fireByMolotov::turnOfCans() {
  for (auto& off : turnOffObject)
    if (off) off->SetActive(false);
}

void fireByMolotov::bombBlast() {
  if (bomb) bomb->blast();
}

void fireByMolotov::CheckContent(std::vector<ContentProblem>& out) const {
  if (!GetComponent<::bomb>())
    out.push_back({"bomb", "no bomb on this object: the molotov burns and nothing blows up"});
  hazards::CheckTrigger(gameObject(), "can light the molotov", out);
  // Indices count from zero: in a list of three with the middle one unset, this reports entry 1.
  for (size_t i = 0; i < turnOnObject.size(); ++i)
    if (!turnOnObject[i])
      out.push_back({"turnOnObject", "entry " + std::to_string(i) + " is empty"});
  for (size_t i = 0; i < turnOffObject.size(); ++i)
    if (!turnOffObject[i])
      out.push_back({"turnOffObject", "entry " + std::to_string(i) + " is empty"});
}

RF_COMPONENT(fireByMolotov, Behaviour) {
  t.field("turnOffObject", &fireByMolotov::turnOffObject);
  t.field("turnOnObject", &fireByMolotov::turnOnObject);
  t.field("meshRenderer", &fireByMolotov::meshRenderer);
  t.field("bomb", &fireByMolotov::bomb);
  t.field("isentered", &fireByMolotov::isentered);
  t.op("turnOfCans", &fireByMolotov::turnOfCans);
  t.op("bombBlast", &fireByMolotov::bombBlast);
}
