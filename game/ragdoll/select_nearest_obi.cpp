/*
 * Registers the selected particle's index and its soft body, solver and target by name; the
 * component has no per-frame work of its own.
 */
#include "game/ragdoll/select_nearest_obi.h"

#include "engine/kits/softbody/soft_body.h"
#include "engine/kits/softbody/soft_body_solver.h"
#include "engine/reflect/register.h"

using namespace rf;

RF_COMPONENT(selectNearestObi, Behaviour) {
  t.field("nearestParticleIndex", &selectNearestObi::nearestParticleIndex);
  t.field("softBody", &selectNearestObi::softBody);
  t.field("solver", &selectNearestObi::solver);
  t.field("target", &selectNearestObi::target);
}
