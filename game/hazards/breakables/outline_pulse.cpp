/*
 * Fades a material colour back and forth between two ends, covering a share of the remaining gap
 * each frame. The material itself stores the current colour: Update reads it, passes it through
 * PulseStep and writes it back, so another writer to the same colour would disturb the fade. The
 * two components share that step but begin differently, one taking its start colour from the
 * material and the other imposing its own.
 */
#include "game/hazards/breakables/outline_pulse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "engine/render/material.h"

using namespace rf;

namespace {

constexpr float kTurnDistance = 0.01f;

float Distance(Color a, Color b) {
  float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
  return std::sqrt(r * r + g * g + bl * bl + al * al);
}

Color Toward(Color c, Color to, float t) {
  return {c.r + (to.r - c.r) * t, c.g + (to.g - c.g) * t, c.b + (to.b - c.b) * t,
          c.a + (to.a - c.a) * t};
}

}  // namespace

Color PulseStep(Color current, Color target, Color initial, float changeSpeed, float dt,
                bool& towardTarget) {
  // The clamp stops a long frame from overshooting: speed 1 and dt 0.02 cover 2% of the gap, while
  // speed 10 and dt 0.5 give 5, cut to 1, which lands on the end.
  float t = std::clamp(changeSpeed * dt, 0.0f, 1.0f);
  Color end = towardTarget ? target : initial;
  Color c = Toward(current, end, t);
  // With t below 1 a step leaves part of the gap, so the fade needs this threshold to turn round.
  // The flip takes effect on the next call.
  if (Distance(c, end) < kTurnDistance) towardTarget = !towardTarget;
  return c;
}

void OnlyOutline::Start() {
  // Replaces any initialColor set in the scene; without the property that value stays.
  if (material && material->HasProperty(kProperty))
    initialColor = material->GetColor(kProperty);
  else
    Debug::LogError("The shader does not have an _OutlineColor property.");
}

void OnlyOutline::Update() {
  if (!material || !material->HasProperty(kProperty)) return;
  material->SetColor(kProperty, PulseStep(material->GetColor(kProperty), targetColor, initialColor,
                                          changeSpeed, Time::deltaTime(), isChangingToTargetColor));
}

void OutlineController::Start() {
  if (material) material->setColor(initialColor);
}

void OutlineController::Update() {
  if (!material) return;
  material->setColor(PulseStep(material->color(), targetColor, initialColor, changeSpeed,
                               Time::deltaTime(), isChangingToTargetColor));
}

RF_COMPONENT(OnlyOutline, Behaviour) {
  t.field("material", &OnlyOutline::material);
  t.field("targetColor", &OnlyOutline::targetColor);
  t.field("changeSpeed", &OnlyOutline::changeSpeed);
  t.field("initialColor", &OnlyOutline::initialColor);
  t.field("isChangingToTargetColor", &OnlyOutline::isChangingToTargetColor);
}

RF_COMPONENT(OutlineController, Behaviour) {
  t.field("material", &OutlineController::material);
  t.field("targetColor", &OutlineController::targetColor);
  t.field("changeSpeed", &OutlineController::changeSpeed);
  t.field("initialColor", &OutlineController::initialColor);
  t.field("isChangingToTargetColor", &OutlineController::isChangingToTargetColor);
}
