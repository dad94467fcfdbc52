// A body mesh bound to bones: each vertex follows one or two bones, blended by
// dual quaternions so that a bent joint keeps its volume. Where two pieces of the
// skeleton have come apart (a limb torn off), the skin between them is dropped and
// each side is closed by a cap.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace rf {

struct SkinVertex {
  Vector3 position, normal;     // bind pose, metres in the rig's space
  std::array<uint8_t, 2> bone;  // indices into the skin's bones
  float weight = 0;             // of bone[1]; bone[0] has the rest
};

// Triangles shown only when the two bones have come apart (one side of a cut).
struct SkinCap {
  uint8_t bone = 0, other = 0;
  std::vector<uint32_t> triangles;
};

// One material slot's share of the body.
struct SkinSlot {
  std::vector<SkinVertex> vertices;
  std::vector<uint32_t> triangles;
  std::vector<SkinCap> caps;
};

struct SkinMesh {
  std::vector<SkinSlot> slots;         // material i draws slot i
  std::vector<Vector3> bindPositions;  // each bone's origin in the bind pose; bones unrotated
  std::vector<int> parents;            // each bone's parent bone, -1 for the root
};

// Whether a bone still hangs on its parent: as its joint says, or, for bones with
// no joint, by how far it sits from where its parent holds it.
enum class BoneLink : uint8_t { ByDistance, Joined, Torn };

// A bone's pose in the world now.
struct BonePose {
  Vector3 position;
  Quaternion rotation;
  BoneLink link = BoneLink::ByDistance;
};

// How far (metres, at scale 1) a bone with no joint may sit from where its parent
// holds it before the skin between them counts as torn.
constexpr float kSkinTearDistance = 0.06f;

// Which bones hang together: bones joined through untorn links share a piece number;
// a bone that is `gone` (destroyed, hidden) has none (-1).
std::vector<int> SkinPieces(const SkinMesh& skin, const std::vector<BonePose>& poses, float scale,
                            const std::vector<bool>& gone = {});
// The same into `pieces`.
void SkinPieces(const SkinMesh& skin, const std::vector<BonePose>& poses, float scale,
                const std::vector<bool>& gone, std::vector<int>& pieces);

// Poses one skin frame after frame into the same meshes, refilled in place while
// nobody else holds them, so that a steady frame allocates nothing. Two sets take
// turns, so a frame's meshes never stand at the last frame's addresses (a backend
// may still hold last frame's, or tell still casters by address); `version()`
// moves on at every Pose.
class SkinPoser {
 public:
  // As PoseSkin below; the meshes live until the next Pose.
  const std::vector<std::shared_ptr<const Mesh>>& Pose(const SkinMesh& skin,
                                                       const std::vector<BonePose>& poses,
                                                       float scale, Vector3 origin,
                                                       const std::vector<bool>& gone);
  uint64_t version() const { return version_; }

  // A bone's motion from the bind pose, a unit dual quaternion.
  struct Motion {
    Quaternion real, dual;
  };

 private:
  std::vector<std::shared_ptr<Mesh>> own_;
  std::vector<std::shared_ptr<const Mesh>> posed_;
  std::vector<Motion> motion_;
  std::vector<int> pieces_, vertexPieces_;
  uint64_t version_ = 0;
};

// The skin posed by `poses` (one per bone), one mesh per slot, placed about `origin`
// (the meshes' local space is the world moved by -origin). `scale`: the rig's uniform
// scale. The skin of bones that are `gone` is left out.
std::vector<std::shared_ptr<const Mesh>> PoseSkin(const SkinMesh& skin,
                                                  const std::vector<BonePose>& poses, float scale,
                                                  Vector3 origin,
                                                  const std::vector<bool>& gone = {});

}  // namespace rf
