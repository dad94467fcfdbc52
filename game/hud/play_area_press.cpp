/*
 * Polls the primary button each frame and, on a press outside the HUD, calls a named operation on
 * its target.
 */
#include "game/hud/play_area_press.h"

#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/reflect/register.h"
#include "engine/ui/hud_layout.h"

using namespace rf;

void PlayAreaPress::Update() {
  if (!Input::GetMouseButtonDown(0) || EventSystem::IsPointerOverGameObject()) return;
  // Tested at each press, since the target may be destroyed while the scene runs.
  if (!target) {
    Debug::LogError("PlayAreaPress on '" + PathOf(gameObject()) + "': the target of " + op +
                    " is gone");
    return;
  }
  engine().CallByName(*target, op, nullptr, "play-area press");
}

RF_COMPONENT(PlayAreaPress, Behaviour) {
  t.field("target", &PlayAreaPress::target);
  t.field("op", &PlayAreaPress::op);
}
