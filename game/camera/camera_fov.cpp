/*
 * Computes the field of view from the screen height in Awake, stores it in its result fields and
 * gives it to the Camera on the same object. Later changes of screen size have no effect, as
 * nothing recomputes it.
 */
#include "game/camera/camera_fov.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/camera/camera_math.h"
#include "game/flow/game_manager.h"

using namespace rf;

void ChangeCamFOV::Awake() {
  Camera* cam = GetComponent<Camera>();
  GameManager::changeFOVCam = cam;
  screenSize = static_cast<float>(Screen::height());
  // FitFieldOfView divides by the difference of the two heights, so equal heights must stop here.
  if (maxHeight == minHeight) {
    Debug::LogError("ChangeCamFOV on '" + PathOf(gameObject()) +
                    "': minHeight and maxHeight are both " + std::to_string(minHeight) +
                    "; the field of view is left as it is");
    return;
  }
  // With heights 1000 to 2000 and angles 50 to 70, a 1500 pixel screen gives 60 degrees.
  fieldOfView =
      camera_math::FitFieldOfView(screenSize, minHeight, maxHeight, minFieldOfView, maxFieldOfView);
  if (cam)
    cam->fieldOfView = fieldOfView;
  else
    Debug::LogError("ChangeCamFOV on '" + PathOf(gameObject()) + "': no Camera on the object");
}

RF_COMPONENT(ChangeCamFOV, Behaviour) {
  t.field("minHeight", &ChangeCamFOV::minHeight);
  t.field("maxHeight", &ChangeCamFOV::maxHeight);
  t.field("minFieldOfView", &ChangeCamFOV::minFieldOfView);
  t.field("maxFieldOfView", &ChangeCamFOV::maxFieldOfView);
  t.field("screenSize", &ChangeCamFOV::screenSize);
  t.field("fieldOfView", &ChangeCamFOV::fieldOfView);
}
