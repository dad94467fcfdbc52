// The rig files in content/prefabs load through the scene loader into the same
// rig the table builds, and the loaded ragdoll stands.
#include "engine/io/scene_files.h"
#include "tests/puppet/rig_fixture.h"

namespace rf::testing {
namespace {

class PrefabLoad : public ::testing::TestWithParam<RigStyle> {};

TEST_P(PrefabLoad, LoadsTheRigTheTableBuilds) {
  const char* dir = std::getenv("RF_SOURCE_DIR");
  ASSERT_NE(dir, nullptr);
  Engine engine;
  engine.AddSystem<PhysicsWorld>();
  auto files = SceneFiles::Open(std::string(dir) + "/content");
  ASSERT_TRUE(files) << files.error();
  auto loaded = (*files)->InstantiatePrefab(engine, PrefabNameOf(GetParam()));
  ASSERT_TRUE(loaded) << loaded.error();
  GameObject& rig = **loaded;
  auto* puppet = rig.GetComponent<RagdollPuppet>();
  ASSERT_NE(puppet, nullptr);
  ASSERT_EQ(puppet->muscleCount(), 16);
  for (const Muscle& m : puppet->muscles()) {
    EXPECT_TRUE(m.rigidbody) << m.name;
    EXPECT_TRUE(m.target) << m.name;
    EXPECT_TRUE(m.rigidbody->transform().IsChildOf(rig.transform())) << m.name;
  }
  // Field for field the same objects, once the clone has its table name back.
  std::string cloneName = rig.name;
  rig.name = SourceRig(GetParam()).name;
  EXPECT_EQ(ObjectJson(engine, rig), RagdollPrefabJson(engine, SourceRig(GetParam()))["root"]);
  rig.name = cloneName;

  GameObject& ground = engine.CreateObject("ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ASSERT_TRUE(ground.AddComponent<BoxCollider>().setSize({20, 1, 20}));
  float head = puppet->muscles()[12].rigidbody->transform().position().y;
  for (int i = 0; i < 150; ++i) engine.RunFrame(0.02);
  EXPECT_NEAR(puppet->muscles()[12].rigidbody->transform().position().y, head, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Rigs, PrefabLoad, ::testing::Values(RigStyle::Old, RigStyle::New),
                         StyleName);

}  // namespace
}  // namespace rf::testing
