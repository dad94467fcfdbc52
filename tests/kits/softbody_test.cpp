// The soft-body kit: a jelly ball on Bullet's soft-body solver among our rigid
// bodies, its deforming mesh, and the particle picker's pick, drag and events.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/kits/softbody/particle_picker.h"
#include "engine/kits/softbody/soft_body.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "tests/physics/physics_fixture.h"

using namespace rf;

namespace {

class SoftBodyTest : public rf::testing::PhysicsTest {
 protected:
  // A member initializer, so the input system is in the engine before SetUp or a test creates an
  // object.
  InputSystem& input = engine.AddSystem<InputSystem>();
  std::vector<std::string> logs;

  void SetUp() override {
    engine.logListeners.push_back([this](LogLevel, const std::string& m) { logs.push_back(m); });
  }

  // The object stays inactive while it is put together, so the position and radius are in place
  // when the body comes alive. Setting the radius after activation would be a different case from
  // the one these tests cover.
  SoftBody& Jelly(Vector3 at, float radius = 0.5f) {
    GameObject& go = engine.CreateObject("Jelly");
    go.SetActive(false);
    go.transform().setPosition(at);
    go.AddComponent<MeshFilter>();
    go.AddComponent<MeshRenderer>();
    auto& body = go.AddComponent<SoftBody>();
    body.radius = radius;
    go.SetActive(true);
    return body;
  }

  Camera& MainCamera() {
    GameObject& go = engine.CreateObject("Main Camera");
    go.tag = "MainCamera";
    go.transform().setPosition({0, 1, -10});
    return go.AddComponent<Camera>();
  }

  // The lowest point of the skin.
  static float Bottom(const SoftBody& b) {
    // Starts at infinity so that the first particle always replaces it; a body without particles
    // gives infinity.
    float y = INFINITY;
    for (int i = 0; i < b.ParticleCount(); ++i) y = std::min(y, b.ParticlePosition(i).y);
    return y;
  }
};

TEST_F(SoftBodyTest, RestsOnTheGroundWithoutSinkingOrFallingApart) {
  Ground();
  SoftBody& jelly = Jelly({0, 1, 0});
  ASSERT_TRUE(jelly.simulated());
  EXPECT_EQ(world.softBodyCount(), 1u);
  Step(500);  // 10 s
  EXPECT_GT(Bottom(jelly), -0.05f) << "sank through the ground";
  EXPECT_LT(Bottom(jelly), 0.1f) << "floats above the ground";
  // An undeformed ball of radius 0.5 m would rest with its centre at 0.5 m. The bounds of 0.3 and
  // 0.6 m leave room for it to sag under its own weight.
  Vector3 c = jelly.centre();
  EXPECT_NEAR(c.x, 0, 0.2f) << "it may roll a little while it settles";
  EXPECT_GT(c.y, 0.3f) << "collapsed flat";
  EXPECT_LT(c.y, 0.6f);
  EXPECT_EQ(jelly.transform().position(), c) << "the object follows the body";
}

TEST_F(SoftBodyTest, HoldsUpARigidCrate) {
  Ground();
  Jelly({0, 0.5f, 0});
  Step(50);
  // The crate's half height is 0.2 m and the jelly's undeformed top is near 1 m, so they meet with
  // the crate's centre around 1.2 m. Falling those 0.4 m takes about 15 steps, well within the 40
  // watched below.
  GameObject& crate = Box("crate", {0, 1.6f, 0}, {0.4f, 0.4f, 0.4f}, 0.5f);
  // It lands and bounces; it may roll off the round top later, but never sinks in.
  float lowest = INFINITY;
  // Step runs in the loop's increment, so each height is read before the step that follows it.
  // Keeping the minimum catches the deepest point of the landing even if the crate bounces back.
  for (int i = 0; i < 40; ++i, Step(1)) lowest = std::min(lowest, crate.transform().position().y);
  EXPECT_GT(lowest, 0.55f) << "went into the jelly";
  EXPECT_LT(lowest, 1.0f) << "never touched it";
}

TEST(SoftBodyWorld, SameInputSameSteps) {  // two engines of its own, one after the other
  // Builds a whole world from nothing, runs 200 steps of 0.02 s and appends the coordinates of
  // every particle and of the crate to out. Nothing is carried over between the two calls except
  // through global state, which would show up as a difference.
  auto run = [](std::vector<float>& out) {
    Engine e;
    e.AddSystem<PhysicsWorld>();
    GameObject& g = e.CreateObject("ground");
    g.transform().setPosition({0, -0.5f, 0});
    (void)g.AddComponent<BoxCollider>().setSize({20, 1, 20});
    GameObject& crate = e.CreateObject("crate");
    crate.transform().setPosition({0.3f, 2.5f, 0});
    (void)crate.AddComponent<BoxCollider>();
    (void)crate.AddComponent<Rigidbody>().setMass(3);
    GameObject& go = e.CreateObject("Jelly");
    go.transform().setPosition({0, 1, 0});
    auto& body = go.AddComponent<SoftBody>();
    for (int i = 0; i < 200; ++i) {
      // A push on a single particle, off the axes of symmetry and only for the first 40 steps,
      // makes the body deform and roll, so the comparison covers more than a plain drop.
      if (i < 40) body.AddParticleForce(3, {2, 0, 1});
      e.RunFrame(0.02);
    }
    for (int i = 0; i < body.ParticleCount(); ++i) {
      Vector3 p = body.ParticlePosition(i);
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    Vector3 c = crate.transform().position();
    out.insert(out.end(), {c.x, c.y, c.z});
  };
  std::vector<float> a, b;
  run(a);
  run(b);
  ASSERT_FALSE(a.empty());
  // Exact equality with no tolerance: the same input must give the same bits, and a different
  // particle count fails too.
  EXPECT_EQ(a, b);
}

TEST_F(SoftBodyTest, QueriesPassItBy) {
  Ground();
  Jelly({0, 1, 0});
  Step(2);
  // The sphere lies wholly inside the jelly, which has barely fallen after two steps, so an empty
  // result means the query does not see soft bodies.
  EXPECT_TRUE(Physics::OverlapSphere({0, 1, 0}, 0.3f).empty());
  RaycastHit hit;
  // The ray starts above the jelly and goes straight down through it, yet the first hit must be
  // the ground.
  ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "ground");
}

TEST_F(SoftBodyTest, ASolidThatChangesShapePushesWithItsNewShape) {
  GameObject& g = Ground();
  SoftBody& jelly = Jelly({0, 0.5f, 0});
  Step(100);
  // The slab grows 1 m upward under the resting jelly.
  g.transform().setPosition({0, 0, 0});
  // Centred on y 0 and 2 m high, the slab now has its top at 1 m, where it was at 0. The jelly
  // starts this phase inside the slab and has to be pushed out; 0.9 allows 0.1 m of sinking.
  ASSERT_TRUE(g.GetComponent<BoxCollider>()->setSize({100, 2, 100}));
  Step(100);
  EXPECT_GT(Bottom(jelly), 0.9f);
}

TEST_F(SoftBodyTest, DrawsItsSkinWoundLikeTheBuiltInMeshes) {
  Ground();
  SoftBody& jelly = Jelly({0, 1, 0}, 0.5f);
  Step(20);
  auto mesh = jelly.GetComponent<MeshFilter>()->sharedMesh();
  // The skin has one vertex for each particle.
  ASSERT_EQ(mesh->vertices.size(), size_t(jelly.ParticleCount()));
  ASSERT_FALSE(mesh->triangles.empty());
  // Local vertices: the object sits at the body's centre, so they surround the origin.
  auto outward = [](const Mesh& m, size_t k) {
    Vector3 a = m.vertices[m.triangles[k]], b = m.vertices[m.triangles[k + 1]],
            c = m.vertices[m.triangles[k + 2]];
    // The cross product is the triangle's normal by its winding and the averaged corners point
    // from the origin to its middle. A positive dot product means the normal faces away from the
    // origin, which tells outside from inside only because the vertices surround it.
    return Vector3::Dot(Vector3::Cross(b - a, c - a), (a + b + c) / 3) > 0;
  };
  auto sphere = PrimitiveMesh(PrimitiveType::Sphere);
  // The built-in sphere supplies the expected answer, so the test holds whichever winding the
  // engine uses.
  bool builtInOutward = outward(*sphere, 0);
  for (size_t k = 0; k + 2 < mesh->triangles.size(); k += 3)
    ASSERT_EQ(outward(*mesh, k), builtInOutward) << "triangle " << k / 3;
  Step(1);
  EXPECT_NE(jelly.GetComponent<MeshFilter>()->sharedMesh(), mesh) << "a new skin every step";
}

TEST(SoftBodyWorld, AWorldThatEndsFirstLetsTheBodyGo) {
  // Held by pointer so that the engine can be destroyed in the middle of the test, while the body
  // is still in the world.
  auto e = std::make_unique<Engine>();
  e->AddSystem<PhysicsWorld>();
  GameObject& go = e->CreateObject("Jelly");
  go.AddComponent<SoftBody>();
  e->RunFrame(0.02);
  e.reset();  // objects and the world go together; nothing dangles
  // Reaching this line is the whole check: the teardown must not crash.
  SUCCEED();
}

// ---------------------------------------------------------------- the picker

class PickerTest : public SoftBodyTest {
 protected:
  Camera* cam = nullptr;
  SoftBody* jelly = nullptr;
  ParticlePicker* picker = nullptr;

  void SetUp() override {
    // The base SetUp adds the log listener; without it logs would stay empty and the counts of
    // "said" would fail.
    SoftBodyTest::SetUp();
    Ground();
    cam = &MainCamera();
    jelly = &Jelly({0, 0.5f, 0});
    GameObject& go = engine.CreateObject("Picker");
    picker = &go.AddComponent<ParticlePicker>();
    picker->softBody = jelly;
    auto& said = go.AddComponent<LogLine>();
    said.text = "said";
    // The event calls Write on the LogLine above, which logs "said", so counting that line in logs
    // counts the pick events.
    picker->onParticlePicked.calls.push_back({&go, "LogLine", "Write", nullptr});
    // One second for the jelly to settle, so that it hardly moves between a test's own measurement
    // and the press.
    Step(50);
  }
  Vector2 ScreenOf(Vector3 world) {
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // The world point a press at this screen point is taken at.
  Vector3 PressPoint(Vector2 s) { return cam->ScreenToWorldPoint({s.x, s.y, picker->pickDepth}); }
};

TEST_F(PickerTest, PressPicksTheNearestParticleAndReportsItsDistance) {
  Vector2 at = ScreenOf(jelly->centre() + Vector3{0.3f, 0.2f, 0});
  float expected = 0;
  // Asks the body the same question the picker will, from the same press point and before the
  // step. The particles move a little during that step, so the distance is compared with a
  // tolerance but the index exactly.
  int nearest = jelly->NearestParticle(PressPoint(at), expected);
  int dropped = 0;
  picker->onParticleDropped.AddListener([&] { ++dropped; });
  input.Press(at);
  Step(1);
  EXPECT_EQ(picker->pickedParticle, nearest);
  EXPECT_NEAR(picker->lastPickDistance, expected, 0.01f) << "as the body moved in that step";
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "said"), 1) << "the pick event ran";
  input.Release();
  Step(1);
  // -1 stands for no particle held.
  EXPECT_EQ(picker->pickedParticle, -1);
  EXPECT_EQ(dropped, 1);
  EXPECT_NEAR(picker->lastPickDistance, expected, 0.01f) << "the last pick's distance stays";
}

TEST_F(PickerTest, PressAwayFromTheBodyPicksNothing) {
  int dropped = 0;
  picker->onParticleDropped.AddListener([&] { ++dropped; });
  // Three metres to the side is well clear of a body of radius 0.5 m.
  input.Press(ScreenOf(jelly->centre() + Vector3{3, 0, 0}));
  Step(1);
  EXPECT_EQ(picker->pickedParticle, -1);
  // A miss stores infinity, so a caller can tell it from a pick at any real distance.
  EXPECT_TRUE(std::isinf(picker->lastPickDistance));
  EXPECT_TRUE(logs.empty()) << "no pick event";
  input.Release();
  Step(1);
  EXPECT_EQ(dropped, 0) << "nothing was held, nothing dropped";
}

TEST_F(PickerTest, DragPullsTheBodyAfterThePointer) {
  Vector3 start = jelly->centre();
  input.Press(ScreenOf(start + Vector3{0, 0.4f, 0}));
  Step(1);
  ASSERT_GE(picker->pickedParticle, 0);
  // The grab was 0.4 m above the centre, so the pointer moves 2 m sideways and 1.1 m up. The
  // button is never released, so pickedParticle still names the held particle after the 60 steps.
  input.Move(ScreenOf(start + Vector3{2, 1.5f, 0}));
  Step(60);
  Vector3 held = jelly->ParticlePosition(picker->pickedParticle);
  EXPECT_NEAR(held.x, start.x + 2, 0.3f);
  EXPECT_GT(jelly->centre().x, start.x + 1) << "the body came along";
  EXPECT_GT(Bottom(*jelly), 0.1f) << "lifted off the ground";
}

TEST_F(PickerTest, ABodyGoneUnderTheFingerIsDropped) {
  int dropped = 0;
  picker->onParticleDropped.AddListener([&] { ++dropped; });
  input.Press(ScreenOf(jelly->centre()));
  Step(1);
  ASSERT_GE(picker->pickedParticle, 0);
  // No Release follows: the picker has to notice by itself that its body is gone, let go and raise
  // the drop event exactly once.
  Destroy(&jelly->gameObject());
  Step(2);
  EXPECT_EQ(picker->pickedParticle, -1);
  EXPECT_EQ(dropped, 1);
}

TEST_F(PickerTest, AnEventTargetThatIsGoneIsLoggedAndSkipped) {
  GameObject& other = engine.CreateObject("Listener");
  other.AddComponent<LogLine>();
  // The doomed call goes in front of the working one, so an event that stopped at the dead target
  // would never log "said".
  picker->onParticlePicked.calls.insert(picker->onParticlePicked.calls.begin(),
                                        {&other, "LogLine", "Write", nullptr});
  Destroy(&other);
  // Lets the destruction take effect before the press, so the event meets a target that is already
  // gone.
  Step(1);
  input.Press(ScreenOf(jelly->centre()));
  Step(1);
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "Picker: pick target of Write is gone"), 1);
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "said"), 1) << "the other call still ran";
}

}  // namespace
