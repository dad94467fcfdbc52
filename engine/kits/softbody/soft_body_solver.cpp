/*
 * Copies its two values into the physics world's soft-body settings on enable. It starts from the
 * settings in force, so a refused value leaves the world's own, and with two of these components
 * the last one enabled wins.
 */
#include "engine/kits/softbody/soft_body_solver.h"

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/reflect/register.h"

namespace rf {

void SoftBodySolver::OnEnable() {
  PhysicsWorld* world = engine().GetSystem<PhysicsWorld>();
  if (!world) return;
  SoftBodySettings s = world->softBodySettings();
  if (std::isfinite(contactCellSize) && contactCellSize > 0) s.contactCellSize = contactCellSize;
  // Zero is accepted here, unlike for the cell size: it means no drag.
  if (std::isfinite(airDensity) && airDensity >= 0) s.airDensity = airDensity;
  world->setSoftBodySettings(s);
}

void SoftBodySolver::CheckContent(std::vector<ContentProblem>& out) const {
  if (!(std::isfinite(contactCellSize) && contactCellSize > 0))
    out.push_back({"contactCellSize", "must be above 0 m; the world's own is used"});
  if (!(std::isfinite(airDensity) && airDensity >= 0))
    out.push_back({"airDensity", "must be 0 or more; the world's own is used"});
}

RF_COMPONENT(SoftBodySolver, Behaviour) {
  t.field("contactCellSize", &SoftBodySolver::contactCellSize);
  t.field("airDensity", &SoftBodySolver::airDensity);
}

}  // namespace rf
