/*
 * Pins down the structure of a freshly built ragdoll in both styles: which muscle is which part,
 * what hangs from what, where bodies and colliders sit, and that the idle pose causes no contacts
 * between parts. The expected order is written out by hand, so reordering the rig table fails here
 * instead of quietly changing what a muscle number means. The committed prefab is also compared
 * with what the table builds now, so a change to the rig that alters the prefab calls for a new
 * export.
 */
#include <fstream>
#include <set>
#include <sstream>

#include "tests/puppet/rig_fixture.h"

namespace rf::testing {
namespace {

// The muscle order the game's break table relies on, with each part's parent muscle.
struct Expected {
  int muscle;
  const char* name;  // the body part's object
  // A muscle number, or -1 for the hips, the root of the tree.
  int parent;
};
// A parent comes before its children: from 11 the way up is 10, 9, 8, 7, 0. The right arm is the
// last run, 13 to 15, which is why severing 13 leaves exactly the muscles below 13 connected.
constexpr Expected kOrder[] = {{0, "mixamorig:Hips", -1},          {1, "mixamorig:LeftUpLeg", 0},
                               {2, "mixamorig:LeftLeg", 1},        {3, "mixamorig:LeftFoot", 2},
                               {4, "mixamorig:RightUpLeg", 0},     {5, "mixamorig:RightLeg", 4},
                               {6, "mixamorig:RightFoot", 5},      {7, "mixamorig:Spine", 0},
                               {8, "mixamorig:Spine2", 7},         {9, "mixamorig:LeftArm", 8},
                               {10, "mixamorig:LeftForeArm", 9},   {11, "hand.l", 10},
                               {12, "mixamorig:Head", 8},          {13, "mixamorig:RightArm", 8},
                               {14, "mixamorig:RightForeArm", 13}, {15, "hand.r", 14}};

class RigShape : public RigTest {};

TEST_P(RigShape, HasTheMuscleOrderTheBreakTableNeeds) {
  Step();
  // Stops here on a wrong count, since the loop below indexes muscles up to 15.
  ASSERT_EQ(puppet->muscleCount(), 16);
  for (const Expected& e : kOrder) {
    Rigidbody& rb = Body(e.muscle);
    EXPECT_EQ(rb.gameObject().name, e.name) << e.muscle;
    EXPECT_EQ(rb.gameObject().tag, "ragdoll") << e.name;
    EXPECT_EQ(puppet->ParentOf(e.muscle), e.parent) << e.name;
    auto* reporter = rb.GetComponent<JointBreakBroadcaster>();
    ASSERT_NE(reporter, nullptr) << e.name;
    EXPECT_EQ(reporter->muscleIndex(), e.muscle);
    // Both sides are yes-or-no values that must agree: the hips have no joint, and every other
    // muscle has one.
    EXPECT_EQ(puppet->muscles()[e.muscle].joint.get() == nullptr, e.parent < 0) << e.name;
  }
  // A hand's parent and grandparent carry colliders (the drag controller walks up to them).
  for (const char* hand : {"hand.l", "hand.r"}) {
    GameObject* h = engine.Find(hand);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(h->transform().parent()->gameObject().GetComponent<Collider>(), nullptr);
    EXPECT_NE(h->transform().parent()->parent()->gameObject().GetComponent<Collider>(), nullptr);
  }
}

TEST_P(RigShape, FootLastSegmentsAreCollidersOnTheFootsBody) {
  Step();
  for (auto [last, foot] : {std::pair{"foot.l.last", 3}, std::pair{"foot.r.last", 6}}) {
    GameObject* go = engine.Find(last);
    ASSERT_NE(go, nullptr) << last;
    EXPECT_EQ(go->tag, "ragdoll");
    // With no body of its own, the segment's collider has to attach to the foot's. This is why the
    // table has 18 parts but the puppet 16 muscles.
    EXPECT_EQ(go->GetComponent<Rigidbody>(), nullptr);
    auto* c = go->GetComponent<Collider>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->attachedRigidbody(), &Body(foot));
  }
}

TEST_P(RigShape, MassesAndHeightAreHuman) {
  float total = 0;
  for (int i = 0; i < 16; ++i) total += Body(i).mass();
  EXPECT_GT(total, 55);
  EXPECT_LT(total, 85);
  EXPECT_GT(Height(), 1.5f);
  EXPECT_LT(Height(), 1.9f);
}

// Counts contacts with other parts of the same ragdoll.
class SelfContacts : public Behaviour {
 public:
  int count = 0;
  void OnCollisionEnter(const Collision& c) override {
    // The fixture's ground has no Rigidbody, so the null check comes first and standing on it
    // isn't counted.
    if (c.rigidbody && c.rigidbody->gameObject().tag == "ragdoll") ++count;
  }
};

TEST_P(RigShape, IdlePoseHasNoPartsTouchingButJoinedOnes) {
  std::vector<SelfContacts*> logs;
  // Added before the first step, so contacts that begin at once are counted too.
  for (int i = 0; i < 16; ++i) logs.push_back(&Body(i).gameObject().AddComponent<SelfContacts>());
  Step(50);
  // Zero is expected for jointed neighbours as well, so they must not report contacts with each
  // other.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(logs[i]->count, 0) << Body(i).gameObject().name;
}

TEST_P(RigShape, PrefabFileIsWhatTheTableBuilds) {
  const char* dir = std::getenv("RF_SOURCE_DIR");
  // Must stop here when the variable is unset, as building a std::string from a null pointer is
  // undefined.
  ASSERT_NE(dir, nullptr);
  std::string path = std::string(dir) + "/content/prefabs/" + PrefabNameOf(GetParam()) + ".json";
  std::ifstream in(path);
  ASSERT_TRUE(in) << path << " is missing: run rig_export content";
  std::stringstream text;
  text << in.rdbuf();
  // An ordered_json object compares its keys in sequence, so the same fields in another order also
  // count as out of date.
  EXPECT_EQ(nlohmann::ordered_json::parse(text.str()),
            RagdollPrefabJson(engine, SourceRig(GetParam())))
      << path << " is out of date: run rig_export content";
}

TEST_P(RigShape, NamesAreDifferentProportionsForEachModel) {
  const RigTable& other = SourceRig(GetParam() == RigStyle::Old ? RigStyle::New : RigStyle::Old);
  EXPECT_NE(SourceRig(GetParam()).name, other.name);
  // The absolute difference, since either style may be the taller one.
  EXPECT_GT(std::fabs(SourceRig(GetParam()).height - other.height), 0.1f);
  EXPECT_FALSE(SourceRig(GetParam()).shirt == other.shirt);
}

INSTANTIATE_TEST_SUITE_P(Rigs, RigShape, ::testing::Values(RigStyle::Old, RigStyle::New),
                         StyleName);

}  // namespace
}  // namespace rf::testing
