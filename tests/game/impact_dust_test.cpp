/*
 * Checks how a hit's impulse turns into a number of dust particles, and which hits raise none.
 * ParticlesFor is tried alone as plain arithmetic. The fixture then hangs an ImpactDust on an arm,
 * points it at a particle system on a separate object, and the tests call OnCollisionEnter by hand
 * with made-up collisions. No physics world is added, so the running particle count shows what
 * each of those calls added.
 */
#include "game/ragdoll/impact_dust.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/physics/collision.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

using namespace rf;

namespace {

TEST(ImpactDust, TheHarderTheHitTheMoreDust) {
  // 6 / 4 is 1.5 and must give 2, and 10 / 4 is 2.5 and must give 3, so halves go up and are
  // neither cut off nor rounded to even. NaN counts as no hit, while infinity ends at the cap like
  // any huge impulse.
  ImpactDust d;  // 6 N s at least, one particle per 4 N s, at most 36
  struct Case {
    float impulse;
    int particles;
  } cases[] = {{0, 0},    {5.9f, 0},  {6, 2},   {10, 3},  {40, 10},
               {144, 36}, {1e6f, 36}, {-50, 0}, {NAN, 0}, {INFINITY, 36}};
  for (const Case& c : cases) EXPECT_EQ(d.ParticlesFor(c.impulse), c.particles) << c.impulse;
  d.maxParticlesPerHit = -1;
  EXPECT_EQ(d.ParticlesFor(100), 0) << "a negative cap raises nothing";
  d.maxParticlesPerHit = 36;
  // In floating point 100 / 0 is infinity, which would come out as the full 36, so a zero rate
  // needs its own answer.
  d.impulsePerParticle = 0;
  EXPECT_EQ(d.ParticlesFor(100), 0) << "no rate, no dust (and no division by zero)";
}

class ImpactDustOnAPart : public ::testing::Test {
 protected:
  Engine e;
  ParticleSystem* dust = nullptr;
  ImpactDust* part = nullptr;
  void SetUp() override {
    GameObject& fx = e.CreateObject("ImpactDust");
    dust = &fx.AddComponent<ParticleSystem>();
    // With no start on its own and no steady rate, the system holds only the particles that hits
    // put there, and the tests can compare exact counts.
    dust->playOnAwake = false;
    dust->rateOverTime = 0;
    // The effect's object is moved to each hit; in world space the particles already out stay
    // where they were raised.
    dust->simulationSpace = ParticleSpace::World;
    GameObject& arm = e.CreateObject("arm");
    arm.transform().setPosition({1, 2, 3});
    part = &arm.AddComponent<ImpactDust>();
    part->dust = dust;
  }
  // Leaves gameObject unset; such a hit still has to raise dust. Without contacts the dust belongs
  // at the part's own position.
  static Collision Hit(float impulse, std::vector<ContactPoint> contacts = {}) {
    Collision c;
    c.impulse = {0, impulse, 0};
    c.contacts = std::move(contacts);
    return c;
  }
};

// No frame runs between the hits, so no particle ages and the count is a plain sum: 40 / 4 = 10,
// nothing for 2, then 20 / 4 = 5 more.
TEST_F(ImpactDustOnAPart, AHitRaisesDustAtTheContact) {
  ContactPoint at;
  at.point = {4, 0, -1};
  part->OnCollisionEnter(Hit(40, {at}));
  EXPECT_EQ(dust->particleCount(), 10);
  EXPECT_EQ(dust->transform().position(), (Vector3{4, 0, -1}));
  part->OnCollisionEnter(Hit(2));
  EXPECT_EQ(dust->particleCount(), 10) << "a soft touch adds nothing";
  part->OnCollisionEnter(Hit(20));  // no contact points: at the part
  EXPECT_EQ(dust->particleCount(), 15);
  EXPECT_EQ(dust->transform().position(), (Vector3{1, 2, 3}));
}

// One ragdoll's limbs meeting raise nothing, nor does an invisible wall; another
// ragdoll's part or a prop does, though all share the level's effect.
TEST_F(ImpactDustOnAPart, NoDustFromItsOwnRagdollOrAnInvisibleWall) {
  GameObject& ragdoll = e.CreateObject("ragdoll");
  ragdoll.AddComponent<RagdollPuppet>();
  GameObject& otherRagdoll = e.CreateObject("other ragdoll");
  otherRagdoll.AddComponent<RagdollPuppet>();
  part->transform().SetParent(&ragdoll.transform());
  GameObject& hand = e.CreateObject("hand");
  hand.transform().SetParent(&ragdoll.transform());
  // The hand carries an ImpactDust and the crate below does not; under one ragdoll, that is what
  // tells a body part from a prop.
  hand.AddComponent<ImpactDust>().dust = dust;
  GameObject& otherHand = e.CreateObject("other ragdoll's hand");
  otherHand.transform().SetParent(&otherRagdoll.transform());
  otherHand.AddComponent<ImpactDust>().dust = dust;
  GameObject& crate = e.CreateObject("crate");
  crate.transform().SetParent(&ragdoll.transform());
  crate.AddComponent<MeshFilter>();
  crate.AddComponent<MeshRenderer>();
  GameObject& wall = e.CreateObject("invisible wall");
  Collision c = Hit(40);
  c.gameObject = &hand;
  part->OnCollisionEnter(c);
  EXPECT_EQ(dust->particleCount(), 0);
  // This hand has no mesh of its own and still raises dust, so the rule about invisible things
  // must not catch another ragdoll's parts.
  c.gameObject = &otherHand;
  part->OnCollisionEnter(c);
  EXPECT_EQ(dust->particleCount(), 10);
  c.gameObject = &crate;  // under the same ragdoll but no body part
  part->OnCollisionEnter(c);
  EXPECT_EQ(dust->particleCount(), 20);
  c.gameObject = &wall;  // nothing drawn there: the hit is in mid-air to the eye
  part->OnCollisionEnter(c);
  EXPECT_EQ(dust->particleCount(), 20);
}

TEST_F(ImpactDustOnAPart, WithoutItsEffectAHitDoesNothing) {
  part->dust = {};
  part->OnCollisionEnter(Hit(100));
  EXPECT_EQ(dust->particleCount(), 0);
  part->dust = dust;
  e.Destroy(&dust->gameObject());
  // The destroyed object is gone once a frame has run. From here the fixture's plain pointer
  // dangles, and only the part's own reference may be asked.
  e.RunFrame(1.0 / 60);
  EXPECT_FALSE(part->dust);  // the effect went with its object
  part->OnCollisionEnter(Hit(100));
}

}  // namespace
