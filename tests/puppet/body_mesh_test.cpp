// The character's skin over each rig: in proportion at rest, bending without
// losing volume at a joint, and torn apart cleanly where a limb comes off.
#include "engine/kits/puppet/body_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "tests/puppet/source_rigs.h"

namespace rf {
namespace {

using testing::SourceRig;

constexpr int kLeftUpperArm = 9, kLeftForearm = 10, kLeftHand = 11;

std::vector<BonePose> BindPoses(const SkinMesh& m) {
  std::vector<BonePose> poses;
  for (Vector3 p : m.bindPositions) poses.push_back({p, Quaternion::identity()});
  return poses;
}

size_t TriangleCount(const std::vector<std::shared_ptr<const Mesh>>& meshes) {
  size_t n = 0;
  for (auto& m : meshes) n += m->triangles.size() / 3;
  return n;
}

float LongestEdge(const std::vector<std::shared_ptr<const Mesh>>& meshes) {
  float longest = 0;
  for (auto& m : meshes)
    for (size_t i = 0; i + 2 < m->triangles.size(); i += 3)
      for (int k = 0; k < 3; ++k) {
        Vector3 a = m->vertices[m->triangles[i + k]],
                b = m->vertices[m->triangles[i + (k + 1) % 3]];
        longest = std::max(longest, Vector3::Distance(a, b));
      }
  return longest;
}

// Edges (by where their ends are) used by an odd number of triangles: the rims of holes.
int OpenEdges(const std::vector<std::shared_ptr<const Mesh>>& meshes) {
  auto key = [](Vector3 p) {
    return std::tuple{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
  };
  std::map<std::pair<decltype(key({})), decltype(key({}))>, int> uses;
  for (auto& m : meshes)
    for (size_t i = 0; i + 2 < m->triangles.size(); i += 3)
      for (int k = 0; k < 3; ++k) {
        auto a = key(m->vertices[m->triangles[i + k]]);
        auto b = key(m->vertices[m->triangles[i + (k + 1) % 3]]);
        if (a == b) continue;
        ++uses[std::minmax(a, b)];
      }
  int open = 0;
  for (auto& [_, n] : uses) open += n % 2;
  return open;
}

// Turns a bone and every bone below it about the bone's origin.
void Turn(const SkinMesh& m, std::vector<BonePose>& poses, int bone, Quaternion q) {
  Vector3 pivot = poses[bone].position;
  for (size_t i = 0; i < poses.size(); ++i) {
    int up = static_cast<int>(i);
    while (up >= 0 && up != bone) up = m.parents[up];
    if (up != bone) continue;
    poses[i].position = pivot + q * (poses[i].position - pivot);
    poses[i].rotation = q * poses[i].rotation;
  }
}

class BodyMesh : public ::testing::TestWithParam<RigStyle> {
 protected:
  const RigTable& rig() const { return SourceRig(GetParam()); }
  SkinMesh Body(BodyClothes clothes = {}) const { return BuildBodyMesh(rig(), clothes); }
};

TEST_P(BodyMesh, AtRestItStandsOnTheFloorAsTallAsTheRig) {
  SkinMesh m = Body();
  ASSERT_EQ(m.bindPositions.size(), static_cast<size_t>(kBodyBoneCount));
  ASSERT_EQ(m.slots.size(), static_cast<size_t>(kBodySlotCount));
  auto posed = PoseSkin(m, BindPoses(m), 1, Vector3::zero());
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi = lo * -1;
  for (size_t s = 0; s < posed.size(); ++s) {
    EXPECT_FALSE(posed[s]->triangles.empty()) << "slot " << s;
    // At rest the posed skin is the bind pose, vertex for vertex.
    for (size_t i = 0; i < posed[s]->vertices.size(); ++i)
      ASSERT_LT(Vector3::Distance(posed[s]->vertices[i], m.slots[s].vertices[i].position), 1e-4f);
    lo = Vector3::Min(lo, posed[s]->boundsMin);
    hi = Vector3::Max(hi, posed[s]->boundsMax);
  }
  EXPECT_NEAR(lo.y, 0, 0.02f);                   // shoes on the floor
  EXPECT_NEAR(hi.y, rig().height, 0.05f);        // the hair at the top of the head
  EXPECT_LT(hi.x - lo.x, rig().height * 0.45f);  // a person, not a ball
}

TEST_P(BodyMesh, ABoneCarriesItsOwnSkinRigidly) {
  SkinMesh m = Body();
  auto poses = BindPoses(m);
  Quaternion q = Quaternion::Euler(30, 45, 10);
  Vector3 moved{0.3f, -0.2f, 1.5f};
  for (auto& p : poses) p = {q * p.position + moved, q};
  auto posed = PoseSkin(m, poses, 1, Vector3::zero());
  for (size_t s = 0; s < posed.size(); ++s)
    for (size_t i = 0; i < posed[s]->vertices.size(); i += 7) {
      Vector3 want = q * m.slots[s].vertices[i].position + moved;
      ASSERT_LT(Vector3::Distance(posed[s]->vertices[i], want), 1e-3f) << "slot " << s;
    }
}

// The elbow bends about its joint: every bit of skin that the upper arm and forearm
// share keeps its distance from the joint, so the bend does not pinch the arm thin.
TEST_P(BodyMesh, ABentElbowKeepsItsThickness) {
  SkinMesh m = Body();
  const Vector3 elbow = m.bindPositions[kLeftForearm];
  for (float degrees : {90.0f, 140.0f}) {
    auto poses = BindPoses(m);
    Turn(m, poses, kLeftForearm, Quaternion::AngleAxis(-degrees, Vector3::right()));
    auto posed = PoseSkin(m, poses, 1, Vector3::zero());
    int shared = 0;
    for (size_t s = 0; s < posed.size(); ++s)
      for (size_t i = 0; i < m.slots[s].vertices.size(); ++i) {
        const SkinVertex& v = m.slots[s].vertices[i];
        if (v.bone[0] != kLeftUpperArm || v.bone[1] != kLeftForearm || v.weight <= 0) continue;
        ++shared;
        float before = Vector3::Distance(v.position, elbow);
        float after = Vector3::Distance(posed[s]->vertices[i], elbow);
        ASSERT_NEAR(after, before, before * 0.05f) << degrees << " degrees";
      }
    EXPECT_GT(shared, 20);
  }
}

TEST_P(BodyMesh, WholeItShowsNoCaps) {
  SkinMesh m = Body();
  size_t base = 0;
  for (auto& s : m.slots) base += s.triangles.size() / 3;
  EXPECT_EQ(TriangleCount(PoseSkin(m, BindPoses(m), 1, Vector3::zero())), base);
}

// A forearm (with its hand) flown 0.5 m off: no skin stretches across the gap,
// and the stump and the torn end are both closed.
TEST_P(BodyMesh, ATornForearmLeavesNoStrandsAndIsClosed) {
  SkinMesh m = Body();
  auto whole = PoseSkin(m, BindPoses(m), 1, Vector3::zero());
  auto poses = BindPoses(m);
  for (int b : {kLeftForearm, kLeftHand}) poses[b].position += Vector3{-0.5f, 0, 0};
  std::vector<int> pieces = SkinPieces(m, poses, 1);
  EXPECT_NE(pieces[kLeftForearm], pieces[kLeftUpperArm]);
  EXPECT_EQ(pieces[kLeftHand], pieces[kLeftForearm]);
  auto torn = PoseSkin(m, poses, 1, Vector3::zero());
  EXPECT_LT(LongestEdge(torn), LongestEdge(whole) + 0.01f);
  size_t caps = 0;
  for (auto& s : m.slots)
    for (auto& c : s.caps)
      if ((c.bone == kLeftForearm && c.other == kLeftUpperArm) ||
          (c.bone == kLeftUpperArm && c.other == kLeftForearm))
        caps += c.triangles.size() / 3;
  EXPECT_GT(caps, 0u);
  EXPECT_EQ(OpenEdges(whole), 0);
  EXPECT_EQ(OpenEdges(torn), 0);
}

TEST_P(BodyMesh, ASmallStretchAtAJointIsNotATear) {
  SkinMesh m = Body();
  auto poses = BindPoses(m);
  poses[kLeftForearm].position += Vector3{0, -kSkinTearDistance * 0.5f, 0};
  poses[kLeftHand].position += Vector3{0, -kSkinTearDistance * 0.5f, 0};
  std::vector<int> pieces = SkinPieces(m, poses, 1);
  EXPECT_EQ(pieces[kLeftForearm], pieces[kLeftUpperArm]);
}

// A joint that holds keeps the skin whole however far it stretches in a hard pull;
// a severed one tears it at once.
TEST_P(BodyMesh, AJointSaysWhetherItsBoneHangsOn) {
  SkinMesh m = Body();
  auto poses = BindPoses(m);
  poses[kLeftForearm].position += Vector3{0, -0.3f, 0};
  poses[kLeftForearm].link = BoneLink::Joined;
  poses[kLeftHand].link = BoneLink::Torn;
  std::vector<int> pieces = SkinPieces(m, poses, 1);
  EXPECT_EQ(pieces[kLeftForearm], pieces[kLeftUpperArm]);
  EXPECT_NE(pieces[kLeftHand], pieces[kLeftForearm]);
}

TEST_P(BodyMesh, TheSkinOfABoneThatIsGoneIsLeftOut) {
  SkinMesh m = Body();
  std::vector<bool> gone(m.parents.size(), false);
  gone[kLeftHand] = true;
  auto whole = PoseSkin(m, BindPoses(m), 1, Vector3::zero());
  auto without = PoseSkin(m, BindPoses(m), 1, Vector3::zero(), gone);
  EXPECT_LT(TriangleCount(without), TriangleCount(whole));
}

TEST_P(BodyMesh, AScaledRigGetsAScaledBody) {
  SkinMesh m = Body();
  auto poses = BindPoses(m);
  for (auto& p : poses) p.position = p.position * 0.5f;
  auto posed = PoseSkin(m, poses, 0.5f, Vector3::zero());
  std::vector<int> pieces = SkinPieces(m, poses, 0.5f);
  EXPECT_TRUE(std::all_of(pieces.begin(), pieces.end(), [](int p) { return p == 0; }));
  EXPECT_NEAR(posed[0]->vertices[0].y, m.slots[0].vertices[0].position.y * 0.5f, 1e-4f);
}

// Frame after frame one poser refills its meshes: each pose reads as a fresh PoseSkin
// would, through a tear and back, a frame never reuses the last frame's addresses, and a
// mesh someone still holds is never written over.
TEST_P(BodyMesh, APoserRefillsItsMeshesAsAFreshPoseWould) {
  SkinMesh m = Body();
  auto bent = BindPoses(m);
  Turn(m, bent, kLeftForearm, Quaternion::Euler(0, 0, 70));
  auto torn = BindPoses(m);
  for (int b : {kLeftForearm, kLeftHand}) torn[b].position += Vector3{-0.5f, 0, 0};
  const std::vector<bool> none;
  SkinPoser poser;
  std::vector<std::shared_ptr<const Mesh>> last, held;
  for (const auto* poses : {&bent, &torn, &bent, &torn, &bent}) {
    const auto& posed = poser.Pose(m, *poses, 1, Vector3::zero(), none);
    auto fresh = PoseSkin(m, *poses, 1, Vector3::zero());
    ASSERT_EQ(posed.size(), fresh.size());
    for (size_t s = 0; s < posed.size(); ++s) {
      EXPECT_EQ(posed[s]->vertices, fresh[s]->vertices) << "slot " << s;
      EXPECT_EQ(posed[s]->triangles, fresh[s]->triangles) << "slot " << s;
      if (!last.empty()) {
        EXPECT_NE(posed[s], last[s]) << "slot " << s;
      }
    }
    if (held.empty()) held = posed;  // a copy of the first frame, kept by someone else
    last = posed;
  }
  auto first = PoseSkin(m, bent, 1, Vector3::zero());
  for (size_t s = 0; s < held.size(); ++s)
    EXPECT_EQ(held[s]->vertices, first[s]->vertices) << "slot " << s;
}

TEST_P(BodyMesh, ShortSleevesShowMoreSkin) {
  auto skinVertices = [](const SkinMesh& m) { return m.slots[0].vertices.size(); };
  EXPECT_GT(skinVertices(Body({0.3f, 0.45f})), skinVertices(Body({1, 1})));
}

INSTANTIATE_TEST_SUITE_P(Rigs, BodyMesh, ::testing::Values(RigStyle::Old, RigStyle::New),
                         [](const auto& info) { return std::string(RigNameOf(info.param)); });

TEST(BodyMeshFile, AnUnknownRigIsNamed) {
  auto body = LoadBodyMesh(testing::SourceContentDir(), "giant", {});
  ASSERT_FALSE(body);
  EXPECT_NE(body.error().find("'giant'"), std::string::npos) << body.error();
}

}  // namespace
}  // namespace rf
