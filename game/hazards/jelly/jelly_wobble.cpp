/*
 * Takes the object's world position at start, then runs one routine that places it along
 * moveOffset from that point each frame until the duration is over.
 */
#include "game/hazards/jelly/jelly_wobble.h"

#include <algorithm>

#include "engine/anim/curve_asset.h"
#include "engine/core/game_api.h"
#include "engine/reflect/register.h"

using namespace rf;

void jellyWobble::Start() {
  initialPosition = transform().position();
  StartCoroutine(Rise());
}

Routine jellyWobble::Rise() {
  for (float e = 0; e < duration;) {
    // The clamp cuts off any curve overshoot. A curve value of 0.5 with the default offset gives
    // 0.25 m of rise, measured from the start position, so errors do not add up.
    float t = std::clamp(movementCurve.Evaluate(e / duration), 0.0f, 1.0f);
    transform().setPosition(initialPosition + moveOffset * t);
    e += Time::deltaTime();
    co_await NextFrame{};
  }
  // The loop ends at whatever height its last frame gave, so the return has to be explicit.
  transform().setPosition(initialPosition);
}

void jellyWobble::CheckContent(std::vector<ContentProblem>& out) const {
  if (movementCurve.empty()) out.push_back({"movementCurve", "no keys: the jelly does not rise"});
  if (!(duration > 0))
    out.push_back({"duration", "should be more than 0 s: the jelly does not rise"});
}

RF_COMPONENT(jellyWobble, Behaviour) {
  t.field("moveOffset", &jellyWobble::moveOffset);
  t.field("duration", &jellyWobble::duration);
  t.field("movementCurve", &jellyWobble::movementCurve);
  t.field("initialPosition", &jellyWobble::initialPosition);
}
