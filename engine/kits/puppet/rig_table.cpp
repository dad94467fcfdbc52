#include "engine/kits/puppet/rig_table.h"

namespace rf {

namespace {

// The measurements that make one model differ from the other (metres, kg).
struct Build {
  float hipsHeight;
  Vector3 hips;  // box
  float hipMass;
  float legSpread, thighLength, thighRadius, thighMass, shinLength, shinRadius, shinMass;
  Vector3 foot;
  float footMass;
  Vector3 toe;
  float spineLift;
  Vector3 spine;
  float spineMass;
  Vector3 chest;
  float chestMass;
  float headRadius, headHeight, headMass;
  float shoulderX, upperArmLength, upperArmRadius, upperArmMass, forearmLength, forearmRadius,
      forearmMass;
  Vector3 hand;
  float handMass;
};

constexpr Build kOld{1.00f,
                     {0.32f, 0.20f, 0.20f},
                     12,
                     0.10f,
                     0.44f,
                     0.075f,
                     8,
                     0.40f,
                     0.055f,
                     4,
                     {0.10f, 0.08f, 0.16f},
                     1.2f,
                     {0.09f, 0.06f, 0.08f},
                     0.10f,
                     {0.28f, 0.18f, 0.18f},
                     8,
                     {0.34f, 0.26f, 0.20f},
                     12,
                     0.11f,
                     0.26f,
                     5,
                     0.23f,
                     0.30f,
                     0.05f,
                     2.5f,
                     0.26f,
                     0.045f,
                     1.5f,
                     {0.05f, 0.16f, 0.09f},
                     0.5f};

constexpr Build kNew{0.82f,
                     {0.36f, 0.20f, 0.22f},
                     11,
                     0.11f,
                     0.36f,
                     0.08f,
                     7,
                     0.32f,
                     0.06f,
                     3.5f,
                     {0.11f, 0.07f, 0.16f},
                     1.1f,
                     {0.10f, 0.05f, 0.08f},
                     0.10f,
                     {0.32f, 0.16f, 0.20f},
                     7,
                     {0.38f, 0.24f, 0.22f},
                     11,
                     0.14f,
                     0.30f,
                     6,
                     0.25f,
                     0.26f,
                     0.055f,
                     2.2f,
                     0.24f,
                     0.05f,
                     1.3f,
                     {0.06f, 0.14f, 0.10f},
                     0.5f};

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
  p.center = {0, (up ? 0.5f : -0.5f) * height, 0};
  p.mass = mass;
  return p;
}

RigPart& Limits(RigPart& p, float lowX, float highX, float swingY, float twistZ) {
  p.lowX = lowX;
  p.highX = highX;
  p.swingY = swingY;
  p.twistZ = twistZ;
  return p;
}

// One leg: thigh, shin, foot and the foot's last segment. side is -1 left, +1 right.
void AddLeg(std::vector<RigPart>& parts, const Build& b, float side, int firstMuscle,
            const char* left) {
  std::string s = side < 0 ? "Left" : "Right";
  int thigh = static_cast<int>(parts.size());
  parts.push_back(Capsule("mixamorig:" + s + "UpLeg", s + "UpLeg", 0, firstMuscle,
                          {side * b.legSpread, -0.08f * b.hipsHeight, 0}, b.thighRadius,
                          b.thighLength, false, b.thighMass));
  Limits(parts.back(), -100, 30, 40, 20);  // forward kick up to 100, back 30
  parts.push_back(Capsule("mixamorig:" + s + "Leg", s + "Leg", thigh, firstMuscle + 1,
                          {0, -b.thighLength, 0}, b.shinRadius, b.shinLength + 0.02f, false,
                          b.shinMass));
  Limits(parts.back(), 0, 140, 5, 5);  // the knee bends back only
  float ankle = b.hipsHeight - 0.08f * b.hipsHeight - b.thighLength - b.shinLength;
  parts.push_back(Box("mixamorig:" + s + "Foot", s + "Foot", thigh + 1, firstMuscle + 2,
                      {0, -b.shinLength, 0}, b.foot, {0, b.foot.y * 0.5f + 0.005f - ankle, 0.03f},
                      b.footMass));
  Limits(parts.back(), -45, 30, 10, 10);
  parts.push_back(
      Box(left, "", thigh + 2, -1,
          {0, b.toe.y * 0.5f + 0.005f - ankle, b.foot.z * 0.5f + 0.03f + b.toe.z * 0.4f}, b.toe, {},
          0));
}

// One arm: upper arm, forearm, hand. side is -1 left, +1 right.
void AddArm(std::vector<RigPart>& parts, const Build& b, float side, int chest, int firstMuscle,
            const char* hand) {
  std::string s = side < 0 ? "Left" : "Right";
  int upper = static_cast<int>(parts.size());
  parts.push_back(Capsule("mixamorig:" + s + "Arm", s + "Arm", chest, firstMuscle,
                          {side * b.shoulderX, b.chest.y - 0.06f, 0}, b.upperArmRadius,
                          b.upperArmLength, false, b.upperArmMass));
  Limits(parts.back(), -120, 60, 80, 40);  // raise forward 120, back 60
  parts.push_back(Capsule("mixamorig:" + s + "ForeArm", s + "ForeArm", upper, firstMuscle + 1,
                          {0, -b.upperArmLength, 0}, b.forearmRadius, b.forearmLength, false,
                          b.forearmMass));
  Limits(parts.back(), -140, 0, 5, 60);  // the elbow bends forward only
  parts.push_back(Box(hand, s + "Hand", upper + 1, firstMuscle + 2, {0, -b.forearmLength, 0},
                      b.hand, {0, -b.hand.y * 0.5f, 0}, b.handMass));
  Limits(parts.back(), -60, 60, 20, 20);
}

RigTable Make(const Build& b, std::string name, Color skin, Color shirt, Color trousers) {
  RigTable r;
  r.name = std::move(name);
  r.skin = skin;
  r.shirt = shirt;
  r.trousers = trousers;
  auto& parts = r.parts;
  parts.push_back(
      Box("mixamorig:Hips", "Hips", -1, 0, {0, b.hipsHeight, 0}, b.hips, {}, b.hipMass));
  AddLeg(parts, b, -1, 1, "foot.l.last");
  AddLeg(parts, b, +1, 4, "foot.r.last");
  int spine = static_cast<int>(parts.size());
  parts.push_back(Box("mixamorig:Spine", "Spine", 0, 7, {0, b.hips.y * 0.5f, 0}, b.spine,
                      {0, b.spine.y * 0.5f + 0.005f, 0}, b.spineMass));
  Limits(parts.back(), -30, 30, 20, 25);
  int chest = static_cast<int>(parts.size());
  parts.push_back(Box("mixamorig:Spine2", "Chest", spine, 8, {0, b.spine.y + 0.02f, 0}, b.chest,
                      {0, b.chest.y * 0.5f, 0}, b.chestMass));
  Limits(parts.back(), -25, 25, 15, 20);
  AddArm(parts, b, -1, chest, 9, "hand.l");
  parts.push_back(Capsule("mixamorig:Head", "Head", chest, 12, {0, b.chest.y + 0.02f, 0},
                          b.headRadius, b.headHeight, true, b.headMass));
  Limits(parts.back(), -40, 40, 30, 50);
  AddArm(parts, b, +1, chest, 13, "hand.r");
  r.height = b.hipsHeight + b.hips.y * 0.5f + b.spine.y + 0.02f + b.chest.y + 0.02f + b.headHeight;
  return r;
}

}  // namespace

int kMuscleCount() { return 16; }

const RigTable& RigOf(RigStyle style) {
  static const RigTable old =
      Make(kOld, "RagdollOld", {0.96f, 0.80f, 0.65f}, {0.20f, 0.45f, 0.80f}, {0.25f, 0.25f, 0.30f});
  static const RigTable young =
      Make(kNew, "RagdollNew", {0.98f, 0.85f, 0.70f}, {0.95f, 0.55f, 0.15f}, {0.15f, 0.35f, 0.20f});
  return style == RigStyle::Old ? old : young;
}

const char* PrefabNameOf(RigStyle style) {
  return style == RigStyle::Old ? "ragdoll_old" : "ragdoll_new";
}

}  // namespace rf
