/*
 * Runs a power-up that works once. The first collider to enter switches the two object lists, sets
 * isentered to shut out later entries and starts IncreaseScale. That routine moves the ragdoll's
 * master scale from 1 toward scalingAmount frame by frame and, for a shrinking power-up, then sets
 * off the bomb looked up in Start.
 */
#include "game/hazards/jelly/power_up_size.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_api.h"
#include "engine/kits/puppet/puppet_scale.h"
#include "engine/reflect/register.h"
#include "game/hazards/explosives/bomb.h"
#include "game/hazards/explosives/scene_checks.h"

using namespace rf;

// The leading :: is needed because the member bomb hides the class of the same name.
void powerUpSize::Start() { bomb = GetComponent<::bomb>(); }

// No tag is tested, so any collider can take it. An object in both lists ends up inactive, since
// the off list is handled last.
void powerUpSize::OnTriggerEnter(Collider&) {
  if (isentered) return;
  for (auto& on : turnOnObject)
    if (on) on->SetActive(true);
  for (auto& off : turnOffObject)
    if (off) off->SetActive(false);
  isentered = true;
  StartCoroutine(IncreaseScale());
}

Routine powerUpSize::IncreaseScale() {
  // The last scale set is the last frame's within the duration, not scalingAmount itself.
  for (float c = 0; c <= durationOfIncease;) {
    // With amount 10 over 2 s, c = 1 gives progress 0.5 and scale 1 + 9 * 0.5 = 5.5. A duration of
    // 0 uses progress 1, which avoids 0 / 0 and sets the full scale on the first pass.
    float progress = durationOfIncease > 0 ? std::clamp(c / durationOfIncease, 0.0f, 1.0f) : 1;
    SetScale(1 + (scalingAmount - 1) * progress);
    c += Time::deltaTime();
    co_await NextFrame{};
  }
  if (scalingAmount < 1 && bomb) bomb->blast();
}

// Called each frame, so a failure is logged only once. It does not stop the routine, and the blast
// still follows.
void powerUpSize::SetScale(float scale) {
  if (!ragdollScaling) return;
  Status s = ragdollScaling->setMasterScale(scale);
  if (!s && !warned_) {
    warned_ = true;
    Debug::LogWarning("powerUpSize on '" + gameObject().name + "': " + s.error());
  }
}

void powerUpSize::CheckContent(std::vector<ContentProblem>& out) const {
  if (!ragdollScaling)
    out.push_back({"ragdollScaling",
                   "no ragdoll scale to change: taking the power-up does "
                   "nothing to the ragdoll"});
  if (!(scalingAmount > 0))
    out.push_back({"scalingAmount", "should be more than 0: a ragdoll cannot shrink to nothing"});
  // An infinite duration would hold progress at 0 and the loop would never end; the negated test
  // also catches NaN.
  if (!(durationOfIncease >= 0 && std::isfinite(durationOfIncease)))
    out.push_back({"durationOfIncease", "should be 0 s or more"});
  hazards::CheckTrigger(gameObject(), "can take the power-up", out);
}

RF_COMPONENT(powerUpSize, Behaviour) {
  t.field("turnOffObject", &powerUpSize::turnOffObject);
  t.field("turnOnObject", &powerUpSize::turnOnObject);
  t.field("ragdollScaling", &powerUpSize::ragdollScaling);
  t.field("scalingAmount", &powerUpSize::scalingAmount);
  t.field("durationOfIncease", &powerUpSize::durationOfIncease);
  t.field("bomb", &powerUpSize::bomb);
  t.field("isentered", &powerUpSize::isentered);
}
