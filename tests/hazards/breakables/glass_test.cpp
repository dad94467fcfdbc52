// Glass panes: what breaks them, what a break leaves, and the breaker's slow-down.
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/hazards/breakables/break_glass.h"
#include "tests/hazards/mechanisms/prop_world.h"

using namespace rf;
using rf::testing::PropWorld;

namespace {

// One pane at the origin's height of 1, with inactive templates for its shards and its sound. A
// break makes copies of the templates, which the tests find by the "(Clone)" at the end of their
// names.
class GlassTest : public PropWorld {
 protected:
  BreakGlass* pane = nullptr;
  GameObject* paneObject = nullptr;
  GameObject* shattered = nullptr;
  GameObject* sound = nullptr;
  Material shardLook;

  void SetUp() override {
    PropWorld::SetUp();
    paneObject = &Box("Pane", {0, 1, 0}, {0.1f, 2, 2});
    // Stretched unevenly, so that a copy which kept the template's own scale would be noticed.
    paneObject->transform().setLocalScale({1, 1.5f, 1});
    pane = &paneObject->AddComponent<BreakGlass>();
    // The shattered version: two shards, waiting inactive beside the pane.
    shattered = &e.CreateObject("Shattered");
    // Inactive, so the template takes no part in the world; only copies of it do.
    shattered->SetActive(false);
    for (float z : {-0.5f, 0.5f}) {
      GameObject& shard = Box("Shard", {0, 0, z}, {0.1f, 1, 1}, &shattered->transform());
      shard.AddComponent<MeshRenderer>();
      // Deliberately not the mass a break gives the shards, so that the change can be seen.
      Body(shard, 3);
    }
    sound = &e.CreateObject("Sound");
    sound->SetActive(false);
    // A single entry, so it is known which version a break will use.
    pane->BrokenGlassGO = {shattered};
    pane->SoundEmitter = sound;
    pane->ShardMaterial = &shardLook;
    // One frame passes before a test touches the pane, so that its components have started.
    Frames(1);
  }
  int Copies() const {
    int n = 0;
    for (GameObject* go : e.LiveObjects(false)) n += go->name == "Shattered(Clone)";
    return n;
  }
  GameObject* Copy() const {
    for (GameObject* go : e.LiveObjects(false))
      if (go->name == "Shattered(Clone)") return go;
    return nullptr;
  }
};

TEST_F(GlassTest, ABreakLeavesShardsWithTheirMassAndLookAndASound) {
  pane->BreakIt();
  ASSERT_EQ(Copies(), 1);
  GameObject* copy = Copy();
  EXPECT_EQ(pane->BrokenGlassInstance.get(), copy);
  // The pane's place, not that of the template, which was left at the origin.
  EXPECT_EQ(copy->transform().position(), (Vector3{0, 1, 0}));
  EXPECT_EQ(copy->transform().localScale(), (Vector3{1, 1.5f, 1})) << "the pane's world scale";
  for (Transform* shard : copy->transform().children()) {
    EXPECT_FLOAT_EQ(shard->gameObject().GetComponent<Rigidbody>()->mass(), 0.5f);
    EXPECT_EQ(shard->gameObject().GetComponent<Renderer>()->sharedMaterial(), &shardLook);
  }
  Frames(1);
  // Only the address is looked up here. From this point on the pane must not be dereferenced.
  EXPECT_FALSE(e.Holds(pane)) << "the pane itself is gone";
  EXPECT_EQ(e.FindPath("Sound"), sound) << "the template stays";
  int sounds = 0;
  for (GameObject* go : e.LiveObjects(false)) sounds += go->name == "Sound(Clone)";
  EXPECT_EQ(sounds, 1) << "one playing copy";
  // Past the sound's lifetime but short of the shards', so the two checks below tell the two
  // timers apart. The further second then outlasts the shards.
  Seconds(2.05);
  sounds = 0;
  for (GameObject* go : e.LiveObjects(false)) sounds += go->name == "Sound(Clone)";
  EXPECT_EQ(sounds, 0) << "gone after SoundEmitterLifetime";
  EXPECT_EQ(Copies(), 1);
  Seconds(1);
  EXPECT_EQ(Copies(), 0) << "the shards go after ShardsLifetime";
}

// Zero means no limit, not immediate removal. Ten seconds is far beyond the time at which the
// default lifetime has cleared the shards in the test above.
TEST_F(GlassTest, ZeroShardsLifetimeKeepsTheShards) {
  pane->ShardsLifetime = 0;
  pane->BreakSound = false;
  pane->BreakIt();
  Seconds(10);
  EXPECT_EQ(Copies(), 1);
  int sounds = 0;
  for (GameObject* go : e.LiveObjects(false)) sounds += go->name == "Sound(Clone)";
  EXPECT_EQ(sounds, 0) << "no sound without BreakSound";
}

// A broken pane lives on until the end of the frame, so a second break can still reach it and must
// do nothing. The hit of 900 would be strong enough to break a whole pane.
TEST_F(GlassTest, TwoBreaksInOneFrameMakeOneCopy) {
  pane->BreakIt();
  pane->OnCollisionEnter(Hit("ragdoll", {0, 900, 0}));
  EXPECT_EQ(Copies(), 1);
}

TEST_F(GlassTest, ACollisionMustExceedTheForceThreshold) {
  // The size of the whole vector counts, not one axis: the root of 300² + 400² is 500. Reaching
  // the threshold is not enough; the next hit, at about 500.008, is just over it.
  pane->OnCollisionEnter(Hit("ragdoll", {0, 300, 400}));  // exactly 500
  EXPECT_EQ(Copies(), 0);
  pane->OnCollisionEnter(Hit("ragdoll", {0, 300, 400.01f}));
  EXPECT_EQ(Copies(), 1);
}

// Tapping is off unless BreakByClick is set, so the first tap leaves the pane whole.
TEST_F(GlassTest, TapsBreakOnlyWhenAllowed) {
  pane->OnMouseDown();
  EXPECT_EQ(Copies(), 0);
  pane->BreakByClick = true;
  pane->OnMouseDown();
  EXPECT_EQ(Copies(), 1);
}

TEST_F(GlassTest, WithoutAShatteredVersionThePaneStillGoes) {
  pane->BrokenGlassGO.clear();
  pane->BreakIt();
  Frames(1);
  EXPECT_EQ(Copies(), 0);
  EXPECT_FALSE(e.Holds(pane));
  EXPECT_TRUE(Logged("BreakGlass 'Pane' has no shattered version"));
  std::vector<ContentProblem> problems;
  auto& other = Box("Other", {5, 0, 0}).AddComponent<BreakGlass>();
  // Sound is off, so that the missing shattered version is the only thing to report.
  other.BreakSound = false;
  other.CheckContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "BrokenGlassGO");
}

// The breaker's thresholds, on contacts made up with an exact relative speed.
class BreakerTest : public GlassTest {
 protected:
  GlassBreaker* breaker = nullptr;
  Rigidbody* ball = nullptr;

  void SetUp() override {
    GlassTest::SetUp();
    GameObject& go = Box("Ball", {-3, 1, 0}, {0.3f, 0.3f, 0.3f});
    ball = &Body(go, 2);
    // Without gravity the ball stays level with the pane and keeps the speed a test gives it.
    ball->setUseGravity(false);
    breaker = &go.AddComponent<GlassBreaker>();
    Frames(1);
  }
  // The ball flies towards positive x, so the pane's velocity as seen from the ball is negative.
  Collision HitPane(float speed) {
    Collision c;
    c.gameObject = paneObject;
    c.transform = &paneObject->transform();
    c.relativeVelocity = {-speed, 0, 0};
    return c;
  }
};

TEST_F(BreakerTest, SpeedAndMomentumThresholdsAreInclusive) {
  struct Case {
    bool byVelocity, byImpulse;
    float breakVelocity, breakImpulse, speed;
    bool breaks;
  };
  // The ball has 2 kg: momentum is twice the speed.
  const Case cases[] = {
      {true, false, 2, 2, 2, true},    {true, false, 2, 2, 1.999f, false},
      {false, true, 2, 3, 1.5f, true}, {false, true, 2, 3, 1.499f, false},
      {true, true, 5, 4, 2, true},     {false, false, 0, 0, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    pane->BreakByVelocity = c.byVelocity;
    pane->BreakByImpulse = c.byImpulse;
    pane->BreakVelocity = c.breakVelocity;
    pane->BreakImpulse = c.breakImpulse;
    breaker->OnCollisionEnter(HitPane(c.speed));
    EXPECT_EQ(pane->broken(), c.breaks);
    EXPECT_EQ(breaker->g.get(), pane);
    if (pane->broken()) return;  // one pane per fixture
  }
}

// Contact with something that is no pane must neither slow the ball nor leave a pane remembered in
// g.
TEST_F(BreakerTest, HitsOnOtherThingsAreIgnored) {
  ball->setVelocity({3, 0, 0});
  Frames(1);
  breaker->OnCollisionEnter(Hit("Untagged", {}, {-3, 0, 0}));
  EXPECT_NEAR(ball->velocity().x, 3, 1e-4) << "no slow-down";
  EXPECT_EQ(breaker->g.get(), nullptr);
}

TEST_F(BreakerTest, ABallAtTwoMetresASecondBreaksThePaneAndKeepsSixTenths) {
  ball->setVelocity({2, 0, 0});
  Vector3 before;
  // The Ref turns empty once the pane is destroyed, where the plain pointer would be left
  // dangling. Empty therefore counts as broken.
  Ref<BreakGlass> alive = pane;  // a broken pane removes itself at the frame's end
  auto broken = [&] { return !alive || alive->broken(); };
  // Bounded, so a ball that never breaks the pane ends in a failed assertion and not an endless
  // loop.
  for (int i = 0; i < 200 && !broken(); ++i) {
    // Read ahead of each frame, so when the loop ends it holds the speed from before the impact.
    // The expected 1.2 is 0.6 x 2, based on that speed and not on what the collision left.
    before = breaker->vel;
    Frames(1);
  }
  ASSERT_TRUE(broken());
  EXPECT_NEAR(before.x, 2, 1e-4);
  EXPECT_NEAR(ball->velocity().x, 1.2f, 1e-4) << "0.6 of its speed before the impact";
  EXPECT_EQ(Copies(), 1);
}

TEST_F(BreakerTest, ASlowBallBouncesOffAndThePaneStays) {
  ball->setVelocity({1, 0, 0});
  // The pane is 3 m away at 1 m/s, so four seconds include the hit and some time after it.
  Seconds(4);
  EXPECT_FALSE(pane->broken());
  // Only an upper bound: a ball thrown back has a negative x and passes too.
  EXPECT_LT(ball->velocity().x, 0.7f) << "slowed at the hit";
}

}  // namespace
