/*
 * Lays out a rig from its measurements as a flat list of parts. MakeRigTable adds the hips, then
 * the legs, spine, chest, arms and head, each placed relative to its parent, which it names by
 * index in the list. The order matters: parents come before children, and the helpers work out
 * indexes from the list's size as they add parts. Parts have no rotation, so offsets along y
 * simply add up.
 */
#include "engine/kits/puppet/rig_table.h"

namespace rf {

namespace {

// `at` places the part's origin, where its joint sits, in the parent's space; `center` moves the
// box away from that origin.
RigPart Box(std::string name, std::string bone, int parent, int muscle, Vector3 at, Vector3 size,
            Vector3 center, float mass) {
  RigPart p;
  p.name = std::move(name);
  p.boneName = std::move(bone);
  p.parent = parent;
  p.muscle = muscle;
  p.localPosition = at;
  p.shape = PartShape::Box;
  p.size = size;
  p.center = center;
  p.mass = mass;
  return p;
}

// A capsule hanging down from (or standing up on) its joint.
RigPart Capsule(std::string name, std::string bone, int parent, int muscle, Vector3 at,
                float radius, float height, bool up, float mass) {
  RigPart p;
  p.name = std::move(name);
  p.boneName = std::move(bone);
  p.parent = parent;
  p.muscle = muscle;
  p.localPosition = at;
  p.shape = PartShape::Capsule;
  p.radius = radius;
  p.height = height;
  // Shifts the capsule by half its height so that it starts at the joint: height 0.4 gives a
  // centre at y -0.2 hanging, 0.2 standing.
  p.center = {0, (up ? 0.5f : -0.5f) * height, 0};
  p.mass = mass;
  return p;
}

void Limits(RigPart& p, const RigJoint& j) {
  p.lowX = j.lowX;
  p.highX = j.highX;
  p.swingY = j.swingY;
  p.twistZ = j.twistZ;
}

// One leg: thigh, shin, foot and the foot's last segment. side is -1 left, +1 right.
void AddLeg(std::vector<RigPart>& parts, const RigMeasures& b, float side, int firstMuscle,
            const char* lastSegment) {
  std::string s = side < 0 ? "Left" : "Right";
  // Taken before the push, so it is the thigh's own index; the shin, foot and last segment must
  // follow directly, as their parents are thigh, thigh + 1 and thigh + 2. The thigh's parent is 0,
  // the hips.
  int thigh = static_cast<int>(parts.size());
  parts.push_back(Capsule("mixamorig:" + s + "UpLeg", s + "UpLeg", 0, firstMuscle,
                          {side * b.legSpread, -0.08f * b.hipsHeight, 0}, b.thighRadius,
                          b.thighLength, false, b.thighMass));
  Limits(parts.back(), b.hip);
  parts.push_back(Capsule("mixamorig:" + s + "Leg", s + "Leg", thigh, firstMuscle + 1,
                          {0, -b.thighLength, 0}, b.shinRadius, b.shinLength + 0.02f, false,
                          b.shinMass));
  Limits(parts.back(), b.knee);
  // The ankle's height above the root's origin. With hipsHeight 1, thigh 0.42 and shin 0.42 it is
  // 0.08; a foot 0.08 high is then centred at -0.035 from the ankle, which puts its sole at 0.005.
  float ankle = b.hipsHeight - 0.08f * b.hipsHeight - b.thighLength - b.shinLength;
  parts.push_back(Box("mixamorig:" + s + "Foot", s + "Foot", thigh + 1, firstMuscle + 2,
                      {0, -b.shinLength, 0}, b.foot, {0, b.foot.y * 0.5f + 0.005f - ankle, 0.03f},
                      b.footMass));
  Limits(parts.back(), b.ankle);
  // Its centre lies 0.4 of its length beyond the foot's front, so the two boxes overlap by a tenth
  // of the toe's length.
  parts.push_back(
      Box(lastSegment, "", thigh + 2, -1,
          {0, b.toe.y * 0.5f + 0.005f - ankle, b.foot.z * 0.5f + 0.03f + b.toe.z * 0.4f}, b.toe, {},
          0));
}

// One arm: upper arm, forearm, hand. side is -1 left, +1 right.
void AddArm(std::vector<RigPart>& parts, const RigMeasures& b, float side, int chest,
            int firstMuscle, const char* hand) {
  std::string s = side < 0 ? "Left" : "Right";
  // The same index scheme as the leg: the forearm hangs from `upper`, the hand from upper + 1.
  int upper = static_cast<int>(parts.size());
  parts.push_back(Capsule("mixamorig:" + s + "Arm", s + "Arm", chest, firstMuscle,
                          {side * b.shoulderSpread, b.chest.y - 0.06f, 0}, b.upperArmRadius,
                          b.upperArmLength, false, b.upperArmMass));
  Limits(parts.back(), b.shoulder);
  parts.push_back(Capsule("mixamorig:" + s + "ForeArm", s + "ForeArm", upper, firstMuscle + 1,
                          {0, -b.upperArmLength, 0}, b.forearmRadius, b.forearmLength, false,
                          b.forearmMass));
  Limits(parts.back(), b.elbow);
  parts.push_back(Box(hand, s + "Hand", upper + 1, firstMuscle + 2, {0, -b.forearmLength, 0},
                      b.hand, {0, -b.hand.y * 0.5f, 0}, b.handMass));
  Limits(parts.back(), b.wrist);
}

}  // namespace

RigTable MakeRigTable(const RigMeasures& b) {
  RigTable r;
  r.name = b.name;
  r.skin = b.skin;
  r.shirt = b.shirt;
  r.trousers = b.trousers;
  auto& parts = r.parts;
  parts.push_back(
      Box("mixamorig:Hips", "Hips", -1, 0, {0, b.hipsHeight, 0}, b.hips, {}, b.hipMass));
  AddLeg(parts, b, -1, 1, "foot.l.last");
  AddLeg(parts, b, +1, 4, "foot.r.last");
  int spine = static_cast<int>(parts.size());
  // The spine's origin is the top of the hips box, which is centred on its own origin.
  parts.push_back(Box("mixamorig:Spine", "Spine", 0, 7, {0, b.hips.y * 0.5f, 0}, b.spine,
                      {0, b.spine.y * 0.5f + 0.005f, 0}, b.spineMass));
  Limits(parts.back(), b.waist);
  int chest = static_cast<int>(parts.size());
  parts.push_back(Box("mixamorig:Spine2", "Chest", spine, 8, {0, b.spine.y + 0.02f, 0}, b.chest,
                      {0, b.chest.y * 0.5f, 0}, b.chestMass));
  Limits(parts.back(), b.chestJoint);
  AddArm(parts, b, -1, chest, 9, "hand.l");
  parts.push_back(Capsule("mixamorig:Head", "Head", chest, 12, {0, b.chest.y + 0.02f, 0},
                          b.headRadius, b.headHeight, true, b.headMass));
  Limits(parts.back(), b.neck);
  AddArm(parts, b, +1, chest, 13, "hand.r");
  // The top of the head capsule, adding the same offsets as the parts above; a change to a gap
  // there must be repeated here.
  r.height = b.hipsHeight + b.hips.y * 0.5f + b.spine.y + 0.02f + b.chest.y + 0.02f + b.headHeight;
  return r;
}

// Muscles 0 to 15: hips 0, legs 1 to 6, spine 7, chest 8, left arm 9 to 11, head 12, right arm 13
// to 15. BuildRagdoll sizes its muscle list by this, so a new muscle must raise it.
int kMuscleCount() { return 16; }

const char* PrefabNameOf(RigStyle style) {
  return style == RigStyle::Old ? "ragdoll_old" : "ragdoll_new";
}

const char* RigNameOf(RigStyle style) { return style == RigStyle::Old ? "old" : "new"; }

}  // namespace rf
