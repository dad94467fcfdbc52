// The magnet, the simple tornado, the treadmill's magnet switch, the constant
// pusher and the barrel burst.
#include "engine/physics/collision.h"
#include "game/hazards/fields/magnet_force.h"
#include "game/hazards/fields/pushers.h"
#include "game/hazards/fields/tornado_script.h"
#include "game/hazards/fields/treadmill.h"
#include "tests/hazards/physics_fixture.h"

using namespace rf;
using rf::testing::ExpectNear;
using rf::testing::HazardWorld;

namespace {

// Frame length for most tests here. The magnet and tornado scale their pushes by it, so the
// expected values must use the same number.
constexpr double kFrame = 1.0 / 50;

class FieldProps : public HazardWorld {};

TEST_F(FieldProps, MagnetPullsRagdollPartsHarderWhenNearer) {
  GameObject& go = e.CreateObject("Magnet");
  go.AddComponent<magnetForce>();
  Rigidbody& two = Body("Two", {0, 2, 0}, "ragdoll", 0.2f);
  Rigidbody& four = Body("Four", {-4, 0, 0}, "ragdoll", 0.2f);
  // At 1 m the crate is nearer than both ragdoll parts and would feel the strongest pull, so a
  // zero force must come from its tag.
  Rigidbody& crate = Body("Crate", {1, 0, 0}, "Untagged", 0.2f);
  Frames(1, kFrame);  // its Update: one pass, waiting for the next step
  float dt = static_cast<float>(kFrame);
  // The pull falls with the distance, not its square: 10 / 2 × 0.02 × 1000 = 100 N at 2 m and 10 /
  // 4 × 0.02 × 1000 = 50 N at 4 m. The signs show that both point toward the magnet.
  ExpectNear(PendingForce(two), {0, -10.0f / 2 * dt * 1000, 0}, 1e-2f);
  ExpectNear(PendingForce(four), {10.0f / 4 * dt * 1000, 0, 0}, 1e-2f);
  EXPECT_EQ(PendingForce(crate), Vector3::zero()) << "not tagged ragdoll";
}

TEST_F(FieldProps, MagnetCutsOffWithinAMillimetre) {
  GameObject& go = e.CreateObject("Magnet");
  go.AddComponent<magnetForce>();
  struct Case {
    float d;
    // The limit itself is excluded: at exactly 0.001 m there is no pull, at 0.002 m there is.
    // Without the cut-off, dividing by a distance of 0 would give a force that is not finite.
    bool pulled;
  } cases[] = {{0, false}, {0.0005f, false}, {0.001f, false}, {0.002f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    Rigidbody& part = Body("Part", {c.d, 0, 0}, "ragdoll", 0.2f);
    Frames(1, kFrame);
    Vector3 f = PendingForce(part);
    EXPECT_TRUE(f.finite());
    EXPECT_EQ(f != Vector3::zero(), c.pulled);
    Destroy(&part.gameObject());
    // The extra frame lets the destroyed part leave the world before the next one is placed at
    // almost the same spot.
    Frames(1, kFrame);
  }
}

TEST_F(FieldProps, SimpleTornadoLiftsAndSpinsBodiesOnTheirOwnObject) {
  GameObject& go = e.CreateObject("Tornado");
  auto& tornado = go.AddComponent<TornadoScript>();
  Rigidbody& body = Body("Body", {0, 0, 3});
  // A collider below a body, without a body of its own, is passed by.
  GameObject& child = e.CreateObject("Child", &body.transform());
  // The child's collider sits 1 m from the tornado, well within reach. If it counted for the body
  // above it, that body would be pushed twice, and the expected 5 × 0.02 = 0.1 impulse would
  // double.
  child.transform().setLocalPosition({0, 0, -2});
  child.AddComponent<SphereCollider>().setRadius(0.1f);
  // 3 m is inside the tornado's reach and 8 m outside it.
  Rigidbody& outside = Body("Outside", {0, 0, 8});
  Frames(1, kFrame);  // its Update: one pass, waiting for the next step
  float dt = static_cast<float>(kFrame);
  ExpectNear(PendingImpulse(body), {0, 5 * dt, 0}, 1e-5f);
  ExpectNear(PendingTorqueImpulse(body), {0, 10 * dt, 0}, 1e-5f);
  EXPECT_EQ(PendingImpulse(outside), Vector3::zero());
  tornado.ApplyUpwardForce(nullptr);  // an absent body: nothing
  tornado.ApplyRotationalForce(nullptr);
}

TEST_F(FieldProps, TreadmillMagnetStaysOnForOneAndAHalfSecondsFromTheFirstEntry) {
  GameObject& belt = e.CreateObject("Belt");
  auto& trigger = belt.AddComponent<BoxCollider>();
  trigger.setIsTrigger(true);
  auto& treadmill = belt.AddComponent<Treadmill>();
  GameObject& magnet = e.CreateObject("Magnet");
  magnet.SetActive(false);
  treadmill.magnetForce = &magnet;
  Rigidbody& part = Body("Part", {0, 5, 0}, "ragdoll");
  Collider& partCollider = *part.GetComponent<Collider>();
  Frames(1, 0.1);
  treadmill.OnTriggerEnter(partCollider);  // t = 0.1
  EXPECT_TRUE(magnet.activeSelf());
  Frames(10, 0.1);
  treadmill.OnTriggerEnter(partCollider);  // t = 1.1: does not extend it
  Frames(4, 0.1);                          // t = 1.5
  EXPECT_TRUE(magnet.activeSelf());
  // Two frames carry the time to 1.7 s, clear of rounding in the summed 0.1 s steps. Had the
  // second entry extended the delay, the magnet would stay on until 2.6 s.
  Frames(2, 0.1);  // past t = 1.6
  EXPECT_FALSE(magnet.activeSelf()) << "1.5 s after the first entry";
  // A call left over from the second entry would fire at 2.6 s and switch the magnet off too early
  // in a run started after this one.
  EXPECT_FALSE(treadmill.IsInvoking("DisableMagentForce")) << "the second entry's call went too";
  // An entry after it ends starts a new 1.5 s.
  treadmill.OnTriggerEnter(partCollider);
  EXPECT_TRUE(magnet.activeSelf());
}

TEST_F(FieldProps, TreadmillIgnoresOtherBodies) {
  GameObject& belt = e.CreateObject("Belt");
  auto& treadmill = belt.AddComponent<Treadmill>();
  GameObject& magnet = e.CreateObject("Magnet");
  magnet.SetActive(false);
  treadmill.magnetForce = &magnet;
  Rigidbody& crate = Body("Crate", {0, 5, 0});
  treadmill.OnTriggerEnter(*crate.GetComponent<Collider>());
  EXPECT_FALSE(magnet.activeSelf());
}

TEST_F(FieldProps, ConstantPusherNormalisesItsDirection) {
  struct Case {
    Vector3 direction;
    Vector3 force;
  } cases[] = {{{0, 0, 1}, {0, 0, 1000}}, {{3, 0, 4}, {600, 0, 800}}, {{}, {}}};
  for (const Case& c : cases) {
    Rigidbody& rb = Body("Pusher", {});
    auto& cf = rb.gameObject().AddComponent<ConstantForce>();
    auto& pusher = rb.gameObject().AddComponent<applyconstantforce>();
    pusher.forceDirection = c.direction;
    Frames(1, kFrame);
    EXPECT_EQ(pusher.constantForces, &cf);
    ExpectNear(cf.force(), c.force);
    Destroy(&rb.gameObject());
    Frames(1, kFrame);
  }
}

TEST_F(FieldProps, BarrelsBurstWhenARagdollHitsThem) {
  GameObject& stack = e.CreateObject("Stack");
  auto& burst = stack.AddComponent<ApplyForce>();
  burst.applyForce = 500;
  GameObject& barrels = e.CreateObject("Barrels");
  Rigidbody& a = Body("A", {0, 0.5f, 0});
  Rigidbody& b = Body("B", {1, 0.5f, 0});
  Rigidbody& hidden = Body("Hidden", {2, 0.5f, 0});
  // The barrels are parented and one is hidden before the first frame, because the list of bodies
  // is gathered during that frame.
  for (Rigidbody* rb : {&a, &b, &hidden}) rb->transform().SetParent(&barrels.transform());
  hidden.gameObject().SetActive(false);
  burst.barrels = &barrels;
  Frames(1, kFrame);
  ASSERT_EQ(burst.barrelsRB.size(), 2u) << "active barrels only";
  GameObject& crate = e.CreateObject("Crate");
  // The collision is made by hand with just its object filled in, as the burst decides by that
  // object's tag.
  Collision byCrate;
  byCrate.gameObject = &crate;
  burst.OnCollisionEnter(byCrate);
  // Asked before the ragdoll hit, since a push already waiting on the barrels would make the later
  // checks pass by themselves.
  EXPECT_FALSE(a.pending().any) << "only a ragdoll sets it off";
  GameObject& part = e.CreateObject("Part");
  part.tag = "ragdoll";
  Collision byPart;
  byPart.gameObject = &part;
  burst.OnCollisionEnter(byPart);
  EXPECT_TRUE(a.pending().any);
  EXPECT_TRUE(b.pending().any);
  std::vector<ContentProblem> problems;
  // A fresh component with no barrels assigned, so the list holds its one problem and nothing from
  // the stack above.
  e.CreateObject("Empty").AddComponent<ApplyForce>().CheckContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "barrels");
}

}  // namespace
