/*
 * Tests the static Physics queries and the layer helpers against small scenes built in code. Rays
 * start at the origin and run along +z, so expected distances follow from box positions less half
 * a box. A table of cases varies layer, mask and trigger handling for one ray, while the sphere
 * overlap test checks both filtering and the order of results. Most queries run without stepping a
 * frame first, so colliders must be visible to them as soon as they are created.
 */
#include "tests/physics/physics_fixture.h"

namespace rf::testing {
namespace {

// The size is left at its default, a cube of side 1: a box centred at z = 5 shows its face at 4.5.
// With no Rigidbody it stays put.
GameObject& StaticBox(Engine& e, const std::string& name, Vector3 pos, int layer = 0,
                      bool trigger = false) {
  GameObject& go = e.CreateObject(name);
  go.layer = layer;
  go.transform().setPosition(pos);
  auto& box = go.AddComponent<BoxCollider>();
  box.setIsTrigger(trigger);
  return go;
}

TEST_F(PhysicsTest, RaycastFindsTheNearestHitWithPointNormalAndDistance) {
  // The farther box is created first, so returning hits in creation order would fail both the
  // nearest hit and the sorted list below.
  StaticBox(engine, "far", {0, 0, 10});
  StaticBox(engine, "near", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));  // too short
  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].collider->gameObject().name, "far");
}

struct MaskCase {
  const char* what;
  int layer;
  bool trigger;
  LayerMask mask;
  // Applied on top of the mask: a trigger on an accepted layer is still missed under Ignore.
  QueryTriggerInteraction triggers;
  bool hits;
};

class RayMask : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMask, DecidesWhatTheRaySees) {
  const MaskCase& c = GetParam();
  StaticBox(engine, "target", {0, 0, 5}, c.layer, c.trigger);
  // Infinite range leaves the mask and the trigger setting as the only reasons for a miss.
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, c.mask, c.triggers), c.hits)
      << c.what;
}

// Defers to the global setting, which the "trigger, global setting" row expects to let rays hit
// triggers.
constexpr auto kUse = QueryTriggerInteraction::UseGlobal;
INSTANTIATE_TEST_SUITE_P(
    Table, RayMask,
    ::testing::Values(
        MaskCase{"default layer, default mask", 0, false, LayerMask::DefaultRaycastLayers(), kUse,
                 true},
        MaskCase{"Ignore Raycast, default mask", 2, false, LayerMask::DefaultRaycastLayers(), kUse,
                 false},
        MaskCase{"Ignore Raycast, all layers", 2, false, LayerMask::All(), kUse, true},
        MaskCase{"layer 8 outside the mask", 8, false, LayerMask::Only(9), kUse, false},
        MaskCase{"layer 8 inside the mask", 8, false, LayerMask::Only(8), kUse, true},
        MaskCase{"trigger, global setting", 0, true, LayerMask::DefaultRaycastLayers(), kUse, true},
        MaskCase{"trigger, told to ignore", 0, true, LayerMask::DefaultRaycastLayers(),
                 QueryTriggerInteraction::Ignore, false}));

TEST_F(PhysicsTest, RaycastReportsTheChildColliderAndItsBody) {
  GameObject& car = Box("car", {0, 0, 5}, {1, 1, 1});
  car.GetComponent<Rigidbody>()->setUseGravity(false);
  GameObject& bumper = engine.CreateObject("bumper", &car.transform());
  // Local z of -1 puts the bumper at world z = 4 with its face at 3.5, ahead of the car's own face
  // at 4.5, so the ray meets the child first.
  bumper.transform().setLocalPosition({0, 0, -1});
  bumper.AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "bumper");
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  // The bumper has no body of its own, so the hit names the parent's body and transform, while the
  // collider stays the child's.
  EXPECT_EQ(hit.rigidbody, car.GetComponent<Rigidbody>());
  EXPECT_EQ(hit.transform, &car.transform());
}

TEST_F(PhysicsTest, OverlapSphereListsCollidersInCreationOrderWhateverTheirPlace) {
  // Created in one order, placed in the reverse order of distance.
  StaticBox(engine, "a", {4, 0, 0});
  StaticBox(engine, "b", {2, 0, 0});
  GameObject& c = Ball("c", {0, 0, 0});
  // Without gravity the ball stays at the centre through the steps below, so the same list is
  // expected after them.
  c.GetComponent<Rigidbody>()->setUseGravity(false);
  StaticBox(engine, "d", {0, 0, 30});  // out of reach
  // Both on layer 2 and a trigger, so the default mask and the Ignore setting can each be seen to
  // drop it.
  StaticBox(engine, "e", {-3, 0, 0}, 2, true);
  auto names = [&](float radius, LayerMask mask = LayerMask::All()) {
    std::vector<std::string> out;
    for (Collider* col : Physics::OverlapSphere({0, 0, 0}, radius, mask))
      out.push_back(col->gameObject().name);
    return out;
  };
  std::vector<std::string> expected{"a", "b", "c", "e"};
  EXPECT_EQ(names(5), expected);
  Step(3);
  EXPECT_EQ(names(5), expected);
  // The near face of "e" is at distance 3 - 0.5 = 2.5, beyond 1.6.
  EXPECT_EQ(names(1.6f), (std::vector<std::string>{"b", "c"}));  // b's face is at 1.5
  EXPECT_EQ(names(5, LayerMask::DefaultRaycastLayers()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(
      Physics::OverlapSphere({0, 0, 0}, 5, LayerMask::All(), QueryTriggerInteraction::Ignore)
          .size() == 3);
}

TEST_F(PhysicsTest, LayerNamesResolve) {
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
  EXPECT_EQ(LayerMask::NameToLayer("no such layer"), -1);
  // Bits 0 and 5 give 1 + 32 = 33.
  EXPECT_EQ(LayerMask::GetMask({"Default", "UI"}).value, (1 << 0) | (1 << 5));
  EXPECT_EQ(LayerMask::LayerToName(1), "TransparentFX");
}

}  // namespace
}  // namespace rf::testing
