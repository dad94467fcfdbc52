/*
 * Turns bone poses into posed meshes, one for each slot. Pose first makes a motion for each bone,
 * then the piece numbers, and PoseSlot looks both up by bone index to place vertices and choose
 * which triangles stay. Motions, pieces, bind positions and parents share one bone numbering, so
 * the poses must follow it too. PoseSkin takes the same path through a poser it throws away; its
 * meshes live on through the returned shared pointers.
 */
#include "engine/render/skin_mesh.h"

#include <cmath>

namespace rf {

using DualQuat = SkinPoser::Motion;

namespace {

Quaternion Scaled(Quaternion q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quaternion Sum(Quaternion a, Quaternion b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// The translation is what remains once the rotated, scaled bind origin is taken from the bone's
// position. An unrotated bone bound at (0,1,0) and posed at (0,3,0) with scale 2 gives t =
// (0,1,0). The dual part stores half of t times r, which Apply undoes with its factor 2.
DualQuat MotionOf(const BonePose& pose, Vector3 bind, float scale) {
  Quaternion r = pose.rotation.normalized();
  Vector3 t = pose.position - r * (bind * scale);
  return {r, Scaled(Quaternion{t.x, t.y, t.z, 0} * r, 0.5f)};
}

struct Posed {
  Vector3 position, normal;
};

Posed Apply(const std::vector<DualQuat>& motion, const SkinVertex& v, bool single, float scale) {
  const DualQuat& a = motion[v.bone[0]];
  DualQuat q = a;
  // A vertex that may not blend goes wholly to its heavier bone; at exactly 0.5 that is bone[0],
  // and PieceOf must break the tie the same way.
  float w = single ? (v.weight > 0.5f ? 1.0f : 0.0f) : v.weight;
  if (w >= 1) q = motion[v.bone[1]];
  if (w > 0 && w < 1) {
    DualQuat b = motion[v.bone[1]];
    // A quaternion and its negative are the same rotation, so without the flip two nearly equal
    // rotations of opposite sign would cancel out and leave a length near zero.
    float wb = Quaternion::Dot(a.real, b.real) < 0 ? -w : w;  // the short way round
    q.real = Sum(Scaled(a.real, 1 - w), Scaled(b.real, wb));
    q.dual = Sum(Scaled(a.dual, 1 - w), Scaled(b.dual, wb));
    float len = std::sqrt(Quaternion::Dot(q.real, q.real));
    q.real = Scaled(q.real, 1 / len);
    q.dual = Scaled(q.dual, 1 / len);
  }
  Quaternion t = Scaled(q.dual * Quaternion::Inverse(q.real), 2);
  return {q.real * (v.position * scale) + Vector3{t.x, t.y, t.z}, q.real * v.normal};
}

int PieceOf(const SkinVertex& v, const std::vector<int>& pieces) {
  return pieces[v.weight > 0.5f ? v.bone[1] : v.bone[0]];
}

// Refills `m` with the slot posed by `motion`; `piece` is room for each vertex's piece.
void PoseSlot(const SkinSlot& slot, const std::vector<DualQuat>& motion,
              const std::vector<int>& pieces, float scale, Vector3 origin, Mesh& m,
              std::vector<int>& piece) {
  m.vertices.clear();
  m.normals.clear();
  m.uv.clear();
  m.triangles.clear();
  m.vertices.reserve(slot.vertices.size());
  m.normals.reserve(slot.vertices.size());
  piece.resize(slot.vertices.size());
  for (size_t i = 0; i < slot.vertices.size(); ++i) {
    const SkinVertex& v = slot.vertices[i];
    // Blending between bones in different pieces would stretch the vertex across the gap.
    bool apart = pieces[v.bone[0]] != pieces[v.bone[1]];
    Posed p = Apply(motion, v, apart, scale);
    m.vertices.push_back(p.position - origin);
    m.normals.push_back(p.normal);
    piece[i] = PieceOf(v, pieces);
  }
  m.triangles.reserve(slot.triangles.size());
  for (size_t i = 0; i + 2 < slot.triangles.size(); i += 3) {
    const uint32_t* t = &slot.triangles[i];
    if (piece[t[0]] < 0 || piece[t[0]] != piece[t[1]] || piece[t[0]] != piece[t[2]])
      continue;  // across a tear, or on a bone that is gone
    m.triangles.insert(m.triangles.end(), t, t + 3);
  }
  // A cap shows only while its own bone still has a piece: with bone in piece 0 and other at -1 it
  // is drawn, the other way round it is not. Its indices refer to the slot's own vertices, so they
  // go in unchanged.
  for (const SkinCap& cap : slot.caps)
    if (pieces[cap.bone] >= 0 && pieces[cap.bone] != pieces[cap.other])
      m.triangles.insert(m.triangles.end(), cap.triangles.begin(), cap.triangles.end());
  m.RecalculateBounds();
}

}  // namespace

std::vector<int> SkinPieces(const SkinMesh& skin, const std::vector<BonePose>& poses, float scale,
                            const std::vector<bool>& gone) {
  std::vector<int> pieces;
  SkinPieces(skin, poses, scale, gone, pieces);
  return pieces;
}

void SkinPieces(const SkinMesh& skin, const std::vector<BonePose>& poses, float scale,
                const std::vector<bool>& gone, std::vector<int>& pieces) {
  pieces.resize(skin.parents.size());
  for (size_t i = 0; i < skin.parents.size(); ++i) {
    int p = skin.parents[i];
    // Each bone starts as its own piece, named by its index, and takes its parent's number if the
    // link holds. With parents -1, 0, 1 and bone 1 torn, the pieces come out as 0, 1, 1. Bones
    // past the end of `gone` count as present.
    pieces[i] = i < gone.size() && gone[i] ? -1 : static_cast<int>(i);
    if (p < 0 || pieces[i] < 0 || pieces[p] < 0) continue;
    if (poses[i].link == BoneLink::Torn) continue;
    // Where the parent would carry the bone, from their offset in the bind pose. The allowed
    // distance grows with the rig: 0.12 m at scale 2. A Joined bone skips the distance test.
    Vector3 held = poses[p].position +
                   poses[p].rotation * ((skin.bindPositions[i] - skin.bindPositions[p]) * scale);
    if (poses[i].link == BoneLink::Joined ||
        Vector3::Distance(held, poses[i].position) <= kSkinTearDistance * scale)
      pieces[i] = pieces[p];  // parents come before their children
  }
}

std::vector<std::shared_ptr<const Mesh>> PoseSkin(const SkinMesh& skin,
                                                  const std::vector<BonePose>& poses, float scale,
                                                  Vector3 origin, const std::vector<bool>& gone) {
  SkinPoser poser;
  return poser.Pose(skin, poses, scale, origin, gone);
}

const std::vector<std::shared_ptr<const Mesh>>& SkinPoser::Pose(const SkinMesh& skin,
                                                                const std::vector<BonePose>& poses,
                                                                float scale, Vector3 origin,
                                                                const std::vector<bool>& gone) {
  ++version_;
  std::vector<DualQuat>& motion = motion_;
  motion.clear();
  for (size_t i = 0; i < poses.size(); ++i)
    motion.push_back(MotionOf(poses[i], skin.bindPositions[i], scale));
  SkinPieces(skin, poses, scale, gone, pieces_);
  // posed_ shares ownership of the meshes it lists, so it has to let go of them at each Pose;
  // otherwise the use count below would stay above one and no mesh would be refilled.
  posed_.clear();
  own_.resize(2 * skin.slots.size());
  for (size_t i = 0; i < skin.slots.size(); ++i) {
    // The two meshes of slot i sit side by side, and the low bit of the version picks one: slot 3
    // uses index 7 at version 5 and index 6 at version 6.
    std::shared_ptr<Mesh>& mesh = own_[2 * i + (version_ & 1)];
    // Held elsewhere still (a test's copy of a frame): that one is left alone.
    if (!mesh || mesh.use_count() > 1) mesh = std::make_shared<Mesh>();
    PoseSlot(skin.slots[i], motion, pieces_, scale, origin, *mesh, vertexPieces_);
    posed_.push_back(mesh);
  }
  return posed_;
}

}  // namespace rf
