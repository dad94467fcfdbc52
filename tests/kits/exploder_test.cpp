/*
 * Blows up a cube with MeshExploder and follows the pieces through simulated frames. The fixture
 * builds a scaled red crate in an engine with physics; the tests call Explode, then advance time
 * with RunFrame to see pieces move and disappear. Pieces are counted by name in the engine,
 * because the returned pointers must not be used once the lifetime has run out.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_api.h"
#include "engine/kits/exploder/mesh_exploder.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"

using namespace rf;

namespace {

struct Exploder : ::testing::Test {
  Engine e;
  Material red{"Standard"};
  GameObject* crate = nullptr;
  MeshExploder* exploder = nullptr;

  void SetUp() override {
    e.AddSystem<PhysicsWorld>();
    red.setColor({0.9f, 0.1f, 0.1f, 1});
    crate = &CreatePrimitive(e, PrimitiveType::Cube, "chandelier");
    crate->transform().setPosition({0, 3, 0});
    crate->transform().setLocalScale({1.5f, 1.5f, 1.5f});
    crate->GetComponent<MeshRenderer>()->setSharedMaterial(&red);
    crate->AddComponent<BoxCollider>();
    exploder = &crate->AddComponent<MeshExploder>();
  }
  int Pieces() {
    auto all = e.LiveObjects(true);
    // Destroyed objects can still be listed until they are really removed, so those waiting for it
    // are not counted.
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](GameObject* g) {
      return g->name == "chandelier piece" && !g->destroyPending();
    }));
  }
};

TEST_F(Exploder, PiecesFlyOutInTheObjectsLookAndAreRemovedAfterTheirLifetime) {
  e.RunFrame(1.0 / 60);
  auto pieces = exploder->Explode();
  Destroy(crate);  // as the level's blow-up does
  ASSERT_EQ(pieces.size(), 27u);
  EXPECT_EQ(Pieces(), 27);
  Vector3 centre{0, 3, 0};
  float spreadBefore = 0;
  for (GameObject* p : pieces) {
    auto* r = p->GetComponent<MeshRenderer>();
    ASSERT_NE(r->sharedMaterial(), nullptr);
    EXPECT_EQ(r->sharedMaterial()->color(), red.color());
    EXPECT_NEAR(p->transform().localScale().x, 0.45f, 1e-5f);  // a third of 1.5 m, 90 % filled
    EXPECT_GT(p->GetComponent<Rigidbody>()->velocity().magnitude(), 1.0f);
    spreadBefore += Vector3::Distance(p->transform().position(), centre);
  }
  e.RunFrame(1.0 / 60);  // the crate is gone; its look lives on in the pieces
  EXPECT_EQ(pieces[0]->GetComponent<MeshRenderer>()->sharedMaterial()->color(), red.color());

  for (int i = 0; i < 15; ++i) e.RunFrame(1.0 / 60);
  float spreadAfter = 0;
  for (GameObject* p : pieces) spreadAfter += Vector3::Distance(p->transform().position(), centre);
  // A sum over 27 pieces: it must grow by more than 13.5 m, half a metre each on average.
  EXPECT_GT(spreadAfter, spreadBefore + 27 * 0.5f) << "each piece flew about a metre out";

  // With the 16 frames before, this makes 136 since the explosion, about 2.27 s. The 62 after it
  // bring the total to 198, or 3.3 s, just past the lifetime.
  for (int i = 0; i < 60 * 2; ++i) e.RunFrame(1.0 / 60);
  EXPECT_EQ(Pieces(), 27) << "still there before their 3 s are up";
  for (int i = 0; i < 60 * 1 + 2; ++i) e.RunFrame(1.0 / 60);
  EXPECT_EQ(Pieces(), 0);
}

TEST_F(Exploder, SameSeedSameThrowAndFieldsByName) {
  ASSERT_TRUE(SetField(*exploder, "piecesPerAxis", 2, nullptr));
  ASSERT_TRUE(SetField(*exploder, "pieceLifetime", 0.5f, nullptr));
  auto a = exploder->Explode();
  auto b = exploder->Explode();
  ASSERT_EQ(a.size(), 8u);
  for (size_t i = 0; i < a.size(); ++i)
    EXPECT_EQ(a[i]->GetComponent<Rigidbody>()->velocity(),
              b[i]->GetComponent<Rigidbody>()->velocity());
  ASSERT_TRUE(CallOperation(*exploder, "Explode", nullptr, nullptr));  // from a scene event
  // Three explosions of 2 x 2 x 2 = 8 pieces each, the third called by name.
  EXPECT_EQ(Pieces(), 24);
  // 40 frames are about 0.67 s, past the 0.5 s set above.
  for (int i = 0; i < 40; ++i) e.RunFrame(1.0 / 60);
  EXPECT_EQ(Pieces(), 0);
}

TEST(ExploderWithoutMesh, WarnsAndThrowsNothing) {
  Engine e;
  auto& empty = e.CreateObject("marker");
  auto& x = empty.AddComponent<MeshExploder>();
  EXPECT_TRUE(x.Explode().empty());
}

}  // namespace
