/*
 * Handles a one-time press: the first ragdoll contact fixes the end position, starts the travel
 * routine and fires the scene's buttonEvents. The routine then moves the button over several
 * frames, while the objects in the events list are already active. The pressed flag is what blocks
 * later contacts, and nothing here clears it.
 */
#include "game/hazards/mechanisms/button_press.h"

#include <algorithm>

#include "engine/core/game_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"

using namespace rf;

void buttonPress::OnCollisionEnter(const Collision& c) {
  if (!c.gameObject || !c.gameObject->CompareTag("ragdoll") || isButtonAlreadyPressed) return;
  // Must be set before the routine starts, which reads it on each step. The offsets are
  // subtracted, so positive values sink the button: from y = 1 the default 0.2 ends at 0.8.
  desiredPosition = transform().position() - Vector3{desiredXvalue, desiredYvalue, desiredZvalue};
  Debug::Log("entered");
  StartCoroutine(LerpToTargetPosition());
  callEvents();
  isButtonAlreadyPressed = true;
}

// Travels to whatever desiredPosition currently holds; unlike a contact, it neither computes the
// target nor sets the pressed flag.
void buttonPress::moveButton() { StartCoroutine(LerpToTargetPosition()); }

void buttonPress::callEvents() {
  if (auto* events = engine().FindObjectOfType<buttonEvents>()) events->startevents();
}

Routine buttonPress::LerpToTargetPosition() {
  Vector3 start = transform().position();
  double elapsed = 0;
  // Elapsed is a fraction of the travel, not seconds: at moveSpeed 2 and 0.02 s frames it grows by
  // 0.04, so the move takes about 25 frames.
  while (elapsed < 1) {
    float at = static_cast<float>(std::clamp(elapsed, 0.0, 1.0));
    transform().setPosition(Vector3::Lerp(start, desiredPosition, at));
    elapsed += Time::deltaTime() * moveSpeed;
    co_await NextFrame{};
  }
  // The loop ends without drawing the fraction 1, so this line lands the button exactly on its
  // target.
  transform().setPosition(desiredPosition);
}

void buttonPress::CheckContent(std::vector<ContentProblem>& out) const {
  if (!gameObject().GetComponentInChildren<Collider>(true))
    out.push_back({"", "no collider, so the ragdoll can never press it"});
  if (!(moveSpeed > 0)) out.push_back({"moveSpeed", "must be above 0, or the press never ends"});
}

void buttonEvents::startevents() {
  for (auto& e : events)
    if (e) e->SetActive(true);
}

void buttonEvents::CheckContent(std::vector<ContentProblem>& out) const {
  if (events.empty()) out.push_back({"events", "empty: a press switches nothing on"});
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i] && events[i]->activeSelf())
      out.push_back({"events", "'" + events[i]->name + "' is active before any press"});
}

RF_COMPONENT(buttonPress, Behaviour) {
  t.field("isButtonAlreadyPressed", &buttonPress::isButtonAlreadyPressed);
  t.field("moveSpeed", &buttonPress::moveSpeed);
  t.field("desiredPosition", &buttonPress::desiredPosition);
  t.field("desiredYvalue", &buttonPress::desiredYvalue);
  t.field("desiredXvalue", &buttonPress::desiredXvalue);
  t.field("desiredZvalue", &buttonPress::desiredZvalue);
  t.op("moveButton", &buttonPress::moveButton);
  t.op("callEvents", &buttonPress::callEvents);
}

RF_COMPONENT(buttonEvents, Behaviour) {
  t.field("events", &buttonEvents::events);
  t.op("startevents", &buttonEvents::startevents);
}
