/*
 * Moves objects by frame time in two ways. swipeScreen keeps its Rigidbody kinematic while it
 * visits the waypoints in order, then releases it to physics and disables itself; InputMovement
 * follows the input axes for as long as it is enabled.
 */
#include "game/camera/screen_movers.h"

#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"

using namespace rf;

void swipeScreen::OnEnable() {
  // Kinematic, so that physics does not compete with the scripted path.
  if (auto* body = GetComponent<Rigidbody>()) body->setIsKinematic(true);
}

void swipeScreen::Update() {
  if (waypoints.empty()) return;
  if (currentWaypointIndex < 0) currentWaypointIndex = 0;
  // Enabling it again after the last waypoint lands here, and the body is released at once.
  if (currentWaypointIndex >= static_cast<int>(waypoints.size())) {
    HandToPhysics();
    return;
  }
  Transform* waypoint = waypoints[currentWaypointIndex].get();
  if (!waypoint) {
    Debug::LogWarning("swipeScreen on '" + PathOf(gameObject()) + "': waypoint " +
                      std::to_string(currentWaypointIndex) + " is not set; skipping it");
  } else {
    Vector3 goal = waypoint->position();
    Vector3 now = Vector3::MoveTowards(transform().position(), goal, speed * Time::deltaTime());
    transform().setPosition(now);
    // Not there yet: the index advances only once the distance falls below the threshold.
    if (Vector3::Distance(now, goal) >= waypointThreshold) return;
  }
  ++currentWaypointIndex;
  if (currentWaypointIndex >= static_cast<int>(waypoints.size())) HandToPhysics();
}

void swipeScreen::HandToPhysics() {
  if (auto* body = GetComponent<Rigidbody>()) body->setIsKinematic(false);
  setEnabled(false);
}

void InputMovement::Update() {
  Vector3 axes{Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")};
  // At speed 10 and a 0.02 s frame, one full axis gives 0.2 m.
  transform().Translate(axes * speed * Time::deltaTime());
}

RF_COMPONENT(swipeScreen, Behaviour) {
  t.field("waypoints", &swipeScreen::waypoints);
  t.field("speed", &swipeScreen::speed);
  t.field("waypointThreshold", &swipeScreen::waypointThreshold);
  t.field("currentWaypointIndex", &swipeScreen::currentWaypointIndex);
}

RF_COMPONENT(InputMovement, Behaviour) { t.field("speed", &InputMovement::speed); }
