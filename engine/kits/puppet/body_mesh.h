// The character's body for a rig: pelvis, torso, neck and head, limbs, hands and
// shoes as one skin over the rig's bones, in proportion to its parts. Bones are the
// 16 muscles in muscle order, then the two foot ends ("foot.l.last", "foot.r.last").
// Material slots: 0 skin, 1 shirt, 2 trousers, 3 shoes, 4 hair, 5 eyes.
#pragma once

#include <string>

#include "engine/core/result.h"
#include "engine/kits/puppet/rig_table.h"
#include "engine/render/skin_mesh.h"

namespace rf {

// How much of each limb the clothes cover, 0 (none) to 1 (to the wrist or ankle).
struct BodyClothes {
  float sleeves = 1;
  float trouserLegs = 1;
};

constexpr int kBodyBoneCount = 18;
constexpr int kBodySlotCount = 6;

SkinMesh BuildBodyMesh(const RigTable& rig, const BodyClothes& clothes);
// The body of the rig named `rig` ("old", "new") from its file under contentDir.
Result<SkinMesh> LoadBodyMesh(const std::string& contentDir, const std::string& rig,
                              const BodyClothes& clothes);

}  // namespace rf
