/*
 * Hands the limb's three bones to the two-bone solver with one goal, built afresh from target and
 * hint at each solve.
 */
#include "engine/kits/rider/rider_limb_ik.h"

#include "engine/anim/two_bone_ik.h"
#include "engine/reflect/register.h"

namespace rf {

void RiderLimbIK::LateUpdate() { Solve(); }

void RiderLimbIK::Solve() {
  // hint is left out of this test, as a limb solves without one.
  if (!upper || !lower || !end || !target) return;
  Vector3 hintPoint = hint ? hint->position() : Vector3{};
  // The hint goes by address so that null means none.
  TwoBoneGoal goal{target->position(), positionWeight, target->rotation(), rotationWeight,
                   hint ? &hintPoint : nullptr};
  SolveTwoBoneIK(*upper, *lower, *end, goal);
}

RF_COMPONENT(RiderLimbIK, Behaviour) {
  t.field("upper", &RiderLimbIK::upper);
  t.field("lower", &RiderLimbIK::lower);
  t.field("end", &RiderLimbIK::end);
  t.field("target", &RiderLimbIK::target);
  t.field("hint", &RiderLimbIK::hint);
  t.field("positionWeight", &RiderLimbIK::positionWeight);
  t.field("rotationWeight", &RiderLimbIK::rotationWeight);
  t.op("Solve", &RiderLimbIK::Solve);
}

}  // namespace rf
