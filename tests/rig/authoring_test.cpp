/*
 * Checks two authoring tools on small hierarchies built in a test world. The pose tool walks two
 * trees in parallel, copying local poses from the reference to the target, and goes no deeper
 * where child counts differ. The muscle tool pairs a puppet's muscles with a list of bones by
 * index. Both must report input they cannot fully use in the log, and the tests count those
 * messages.
 */
#include <gtest/gtest.h>

#include "engine/kits/puppet/ragdoll_puppet.h"
#include "game/ragdoll/rig_helpers_authoring.h"
#include "tests/rig/rig_world.h"

using namespace rf;
using rig_testing::World;

namespace {

// A tree from child counts, breadth first, each node with a pose marked by `stamp`.
struct Pose : ::testing::Test {
  World w;
  // The shape is read in queue order: {2, 1, 2} gives the root two children, the first of them one
  // and the second two. Nodes past the end of the list are leaves. The list must not have more
  // entries than the tree has nodes, since each entry takes the next node from the queue.
  GameObject& Tree(const std::string& name, const std::vector<int>& shape, float stamp) {
    GameObject& root = w.Object(name);
    std::vector<GameObject*> queue{&root};
    size_t next = 0;
    int serial = 0;
    for (int children : shape) {
      GameObject* parent = queue[next++];
      for (int c = 0; c < children; ++c) {
        GameObject& child = w.Object(parent->name + "." + std::to_string(c), {}, parent);
        // The stamp sets x and the serial sets y, so nodes in trees with different stamps never
        // start out with equal poses, and a match proves a copy. The root's own pose is left
        // unmarked.
        child.transform().setLocalPosition({stamp, static_cast<float>(++serial), 0});
        child.transform().setLocalRotation(Quaternion::Euler(0, stamp * 10 + serial, 0));
        queue.push_back(&child);
      }
    }
    return root;
  }
  CopyPoseOdin& Tool(GameObject& from, GameObject& to) {
    auto& tool = w.Object("tool").AddComponent<CopyPoseOdin>();
    tool.referenceTransform_Mixamo = &from.transform();
    tool.toBeAppliedTransform_Mixamo = &to.transform();
    return tool;
  }
  // Compares local values only, so where the two roots stand does not matter.
  static bool SamePose(const Transform& a, const Transform& b) {
    return a.localPosition() == b.localPosition() && a.localRotation() == b.localRotation();
  }
};

TEST_F(Pose, ADeeperMismatchStopsOnlyBelowThatLevel) {
  // root: 2 children; child 0 has 1 child; child 1 has 2 in the reference, 1 in the target.
  GameObject& from = Tree("from", {2, 1, 2}, 1);
  GameObject& to = Tree("to", {2, 1, 1}, 2);
  Tool(from, to).CopyPose();
  Transform& f = from.transform();
  Transform& t = to.transform();
  EXPECT_TRUE(SamePose(*f.GetChild(0), *t.GetChild(0)));
  EXPECT_TRUE(SamePose(*f.GetChild(0)->GetChild(0), *t.GetChild(0)->GetChild(0)));
  EXPECT_TRUE(SamePose(*f.GetChild(1), *t.GetChild(1))) << "the differing pair itself is copied";
  EXPECT_FALSE(SamePose(*f.GetChild(1)->GetChild(0), *t.GetChild(1)->GetChild(0)));
  // One message for the one pair whose counts differ, 2 against 1; the matching branch under child
  // 0 adds none.
  EXPECT_EQ(w.Count("Child count is not the same"), 1);
}

// With 2 children against 3, not even the pairs that exist on both sides are copied.
TEST_F(Pose, ARootMismatchCopiesNothing) {
  GameObject& from = Tree("from", {2}, 1);
  GameObject& to = Tree("to", {3}, 2);
  Tool(from, to).CopyPose();
  EXPECT_FALSE(SamePose(*from.transform().GetChild(0), *to.transform().GetChild(0)));
  EXPECT_EQ(w.Count("Child count is not the same"), 1);
}

TEST_F(Pose, MissingHierarchiesAreReported) {
  // Both hierarchies are left unset; the single message has to name the object so the user can
  // find it.
  auto& tool = w.Object("tool").AddComponent<CopyPoseOdin>();
  tool.CopyPose();
  ASSERT_EQ(w.logs.size(), 1u);
  EXPECT_NE(w.logs[0].find("tool"), std::string::npos);
}

struct Muscles : ::testing::Test {
  World w;
  RagdollPuppet* puppet = nullptr;
  RagdollComponents* bones = nullptr;
  PopulateMusclesManager* tool = nullptr;
  std::vector<Transform*> boneList;
  // Builds three muscles that have a rigidbody but no target yet, and three bones outside the rig.
  // The rig stays dormant, so the tool works on a puppet that is not running. The bones are not
  // handed over here, so each test chooses how many the tool gets.
  void SetUp() override {
    GameObject& rig = w.Dormant("rig");
    std::vector<Muscle> list;
    for (int i = 0; i < 3; ++i) {
      GameObject& part = w.Object("part" + std::to_string(i), {}, &rig);
      Muscle m;
      m.name = part.name;
      m.rigidbody = &part.AddComponent<Rigidbody>();
      list.push_back(m);
      boneList.push_back(&w.Object("bone" + std::to_string(i)).transform());
    }
    puppet = &rig.AddComponent<RagdollPuppet>();
    ASSERT_TRUE(puppet->setMuscleList(list));
    bones = &w.Object("bones").AddComponent<RagdollComponents>();
    tool = &w.Object("tool").AddComponent<PopulateMusclesManager>();
    tool->ragdollPuppet = puppet;
    tool->ragdoll = bones;
  }
};

TEST_F(Muscles, EachMuscleTakesTheBoneAtItsIndex) {
  // Added in boneList order, which is what makes index i the expected bone for muscle i.
  for (Transform* b : boneList) bones->rdTransforms.emplace_back(b);
  tool->PopulateMuscles();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(puppet->muscles()[i].target.get(), boneList[i]) << i;
  EXPECT_TRUE(w.logs.empty());
  // The component is also reachable through its static accessor, which must give this world's
  // instance.
  EXPECT_EQ(RagdollComponents::Instance(), bones);
}

TEST_F(Muscles, TooFewBonesFillWhatTheyCanAndSaySo) {
  bones->rdTransforms.emplace_back(boneList[0]);
  tool->PopulateMuscles();
  EXPECT_EQ(puppet->muscles()[0].target.get(), boneList[0]);
  // Muscle 1 has no bone at its index, so its target stays null and bone 0 is not reused.
  EXPECT_EQ(puppet->muscles()[1].target.get(), nullptr);
  ASSERT_EQ(w.logs.size(), 1u);
  EXPECT_NE(w.logs[0].find("1 rdTransforms for 3 muscles"), std::string::npos) << w.logs[0];
}

}  // namespace
