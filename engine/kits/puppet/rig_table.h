// The two ragdoll models as tables: every part with its place in the hierarchy,
// its shape, mass and joint limits, in the idle pose with the feet on y = 0,
// facing +z. Muscle order is fixed (the game's break table relies on it):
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

struct RigTable {
  std::string name;             // the prefab's root object
  std::vector<RigPart> parts;   // parents before children
  Color skin, shirt, trousers;  // for whoever paints the skin
  float height = 0;             // metres, floor to the top of the head
};

const RigTable& RigOf(RigStyle style);
const char* PrefabNameOf(RigStyle style);  // "ragdoll_old", "ragdoll_new"
int kMuscleCount();

}  // namespace rf
