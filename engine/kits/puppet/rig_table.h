// The two ragdoll models as tables: every part with its place in the hierarchy,
// its shape, mass and joint limits, in the idle pose with the feet on y = 0,
// facing +z. A model's measurements are content (content/rigs/NAME.json, read by
// rig_file.h); the part list and its order are the code's. Muscle order is fixed (the game's break
// table relies on it):
//  0 hips ("mixamorig:Hips"), 1-3 left thigh, shin, foot, 4-6 right thigh, shin,
//  foot, 7 spine, 8 chest, 9-11 left upper arm, forearm, hand ("hand.l"),
//  12 head, 13-15 right upper arm, forearm, hand ("hand.r"). Each foot has a last
//  segment ("foot.l.last", "foot.r.last") with a collider and no body of its own.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace rf {

enum class RigStyle { Old, New };

enum class PartShape { Box, Capsule };

struct RigPart {
  std::string name;       // the body part's object
  std::string boneName;   // its bone in the target skeleton; empty for collider-only parts
  int parent = -1;        // index in the rig's parts
  int muscle = -1;        // -1: a collider on its parent's body
  Vector3 localPosition;  // metres from the parent part (the rig's root for the hips)
  PartShape shape = PartShape::Box;
  Vector3 size;                  // box: metres on each axis
  float radius = 0, height = 0;  // capsule along y, height end to end
  Vector3 center;                // of the shape, from the part's origin
  float mass = 0;                // kg
  // Joint to the parent part, degrees about the joint axes: x points right (bending
  // forward and back), y points forward (swinging sideways), z along the limb (twist).
  float lowX = 0, highX = 0, swingY = 0, twistZ = 0;
};

// Joint limits in degrees, as RigPart has them.
struct RigJoint {
  float lowX = 0, highX = 0, swingY = 0, twistZ = 0;
};

// What makes one model differ from another (metres, kg, degrees): the sizes and
// masses of its parts, the limits of the joint each part has to its parent, and
// the colours its skin is painted in.
struct RigMeasures {
  std::string name;  // the prefab's root object
  Color skin, shirt, trousers;
  float hipsHeight = 0;  // floor to the hip joint
  Vector3 hips;          // box
  float hipMass = 0;
  float legSpread = 0;  // middle to each hip joint, sideways
  float thighLength = 0, thighRadius = 0, thighMass = 0;
  float shinLength = 0, shinRadius = 0, shinMass = 0;
  Vector3 foot;
  float footMass = 0;
  Vector3 toe;  // the foot's last segment: a collider, no body
  Vector3 spine;
  float spineMass = 0;
  Vector3 chest;
  float chestMass = 0;
  float headRadius = 0, headHeight = 0, headMass = 0;
  float shoulderSpread = 0;  // middle to each shoulder joint, sideways
  float upperArmLength = 0, upperArmRadius = 0, upperArmMass = 0;
  float forearmLength = 0, forearmRadius = 0, forearmMass = 0;
  Vector3 hand;
  float handMass = 0;
  RigJoint hip, knee, ankle, waist, chestJoint, neck, shoulder, elbow, wrist;
};

struct RigTable {
  std::string name;             // the prefab's root object
  std::vector<RigPart> parts;   // parents before children
  Color skin, shirt, trousers;  // for whoever paints the skin
  float height = 0;             // metres, floor to the top of the head
};

// The parts of a model with these measurements, parents before children.
RigTable MakeRigTable(const RigMeasures& m);
const char* PrefabNameOf(RigStyle style);  // "ragdoll_old", "ragdoll_new"
const char* RigNameOf(RigStyle style);     // "old", "new": content/rigs/NAME.json
int kMuscleCount();

}  // namespace rf
