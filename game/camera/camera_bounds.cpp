/*
 * Places a wall once, in Start: it finds the camera and the ragdoll by tag, measures their
 * distance along z, and gets the visible edges from camera_math::VisibleBounds. The wall's own tag
 * then picks which edge it takes. If either object is missing, the wall does not move.
 */
#include "game/camera/camera_bounds.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/camera/camera_math.h"

using namespace rf;

void boundaryWall::Start() {
  GameObject* camObject = engine().FindWithTag("MainCamera");
  mainCamera = camObject ? camObject->GetComponent<Camera>() : nullptr;
  ragdoll = engine().FindWithTag("ragdoll");
  if (!mainCamera) {
    Debug::Log("main camera not assigned");
    Debug::Log("empty");
    return;
  }
  if (!ragdoll) {
    Debug::LogWarning("boundaryWall on '" + PathOf(gameObject()) +
                      "': no object tagged \"ragdoll\"; the wall stays where it is");
    return;
  }
  Transform& cam = mainCamera->transform();
  distanceToMeasure = std::fabs(ragdoll->transform().position().z - cam.position().z);
  // At 10 m with a 60 degree view on a 1080 x 1920 screen, half the height is about 5.77 m and
  // half the width about 3.25 m.
  camera_math::ViewBounds b = camera_math::VisibleBounds(
      distanceToMeasure, mainCamera->fieldOfView, static_cast<float>(Screen::width()),
      static_cast<float>(Screen::height()), cam.position().y);
  Debug::Log(fmt::format("{}", b.top));

  // Only one coordinate is replaced; the others keep their authored values.
  Vector3 p = transform().position();
  if (CompareTag("rightWall"))
    p.x = b.halfWidth;
  else if (CompareTag("leftWall"))
    p.x = -b.halfWidth;
  else if (CompareTag("topWall"))
    p.y = b.top;
  else
    return;
  transform().setPosition(p);
}

RF_COMPONENT(boundaryWall, Behaviour) {
  t.field("mainCamera", &boundaryWall::mainCamera);
  t.field("ragdoll", &boundaryWall::ragdoll);
  t.field("distanceToMeasure", &boundaryWall::distanceToMeasure);
}
