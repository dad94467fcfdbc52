/*
 * Counts a body part's health down and, once it runs out, passes the break on to the
 * headCollisionBreak on the same object.
 */
#include "game/hazards/launchers/laser_hit_target.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "game/ragdoll/head_collision_break.h"

using namespace rf;

void LaserHitTarget::Start() { health = startHealth; }

// Health is never restored: once at zero, every further hit breaks the part again.
void LaserHitTarget::TakeDamage(float amount) {
  // At 30 health per second, a part with 100 lasts about 3.3 s. The value is not clamped and may
  // fall below zero.
  health -= amount;
  if (health > 0) return;
  // The leading :: picks the class, because the member of the same name hides it inside this
  // scope.
  headCollisionBreak = GetComponent<::headCollisionBreak>();
  if (headCollisionBreak) headCollisionBreak->explode();
}

void LaserHitTarget::CheckContent(std::vector<ContentProblem>& out) const {
  if (!GetComponent<::headCollisionBreak>())
    out.push_back(
        {"headCollisionBreak", "no headCollisionBreak on this part: the laser cannot break it"});
  if (!gameObject().CompareTag("ragdoll"))
    out.push_back({"", "the part is not tagged \"ragdoll\": the laser never damages it"});
}

RF_COMPONENT(LaserHitTarget, Behaviour) {
  t.field("startHealth", &LaserHitTarget::startHealth);
  t.field("health", &LaserHitTarget::health);
  t.field("headCollisionBreak", &LaserHitTarget::headCollisionBreak);
  t.op("TakeDamage", &LaserHitTarget::TakeDamage);
}
