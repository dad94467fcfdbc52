// The props that only move, animate or show things: the sprung trap, the camp
// fire letting go of its bodies, the hammer's smoke and the thunder effect.
#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "game/hazards/blades/camp_fire.h"
#include "game/hazards/blades/hammer_smoke_emitter.h"
#include "game/hazards/blades/thunder_particles.h"
#include "game/hazards/blades/trap.h"
#include "tests/hazards/blades/blades_fixture.h"

using namespace rf;
using rf::testing::BladesWorld;

namespace {

// The two animators sit on children of the trap and start disabled, so enabled() tells whether it
// has been sprung.
class TrapTest : public BladesWorld {
 protected:
  Trap* trap = nullptr;
  Animator* first = nullptr;
  Animator* second = nullptr;

  void SetUp() override {
    BladesWorld::SetUp();
    GameObject& go = e.CreateObject("Trap");
    trap = &go.AddComponent<Trap>();
    first = &e.CreateObject("Board", &go.transform()).AddComponent<Animator>();
    second = &e.CreateObject("Spikes", &go.transform()).AddComponent<Animator>();
    first->setEnabled(false);
    second->setEnabled(false);
    trap->trap = first;
    trap->trap1 = second;
  }
};

// The crate comes first, while the trap is still unsprung, so its being ignored is due to its tag
// and not to an earlier touch.
TEST_F(TrapTest, TheFirstRagdollTouchStartsBothAnimatorsOnce) {
  GameObject& crate = Part("crate", {2, 0, 0});
  crate.tag = "breaker";
  GameObject& foot = Part("foot", {0, 2, 0});
  trap->OnCollisionEnter(Contact(crate));
  EXPECT_FALSE(trap->IsTouch);
  EXPECT_FALSE(first->enabled());
  trap->OnCollisionEnter(Contact(foot));
  EXPECT_TRUE(trap->IsTouch);
  EXPECT_TRUE(first->enabled());
  EXPECT_TRUE(second->enabled());
  // Switched off by hand: if the second contact sprang the trap again, it would come back on.
  first->setEnabled(false);
  trap->OnCollisionEnter(Contact(foot));
  EXPECT_FALSE(first->enabled()) << "sprung once";
}

// The second animator is still assigned, yet the contact neither starts it nor sets IsTouch, so
// the trap does not count as used.
TEST_F(TrapTest, WithoutItsFirstAnimatorItIgnoresContacts) {
  trap->trap = nullptr;
  GameObject& foot = Part("foot", {0, 2, 0});
  trap->OnCollisionEnter(Contact(foot));
  EXPECT_FALSE(trap->IsTouch);
  EXPECT_FALSE(second->enabled());
}

class CampFireTest : public BladesWorld {
 protected:
  campFire* fire = nullptr;
  Rigidbody* pot = nullptr;
  Rigidbody* log = nullptr;

  // Kinematic, so it hangs in the air with nothing under it. Gravity is left on, unlike for Part,
  // so it falls as soon as it stops being kinematic.
  Rigidbody& Held(const std::string& name, Vector3 at) {
    GameObject& go = e.CreateObject(name);
    go.transform().setPosition(at);
    (void)go.AddComponent<BoxCollider>().setSize({0.3f, 0.3f, 0.3f});
    auto& body = go.AddComponent<Rigidbody>();
    body.setIsKinematic(true);
    return body;
  }
  void SetUp() override {
    BladesWorld::SetUp();
    pot = &Held("Pot", {0, 3, 0});
    log = &Held("Log", {1, 3, 0});
    GameObject& go = e.CreateObject("Fire");
    auto& volume = go.AddComponent<BoxCollider>();
    volume.setIsTrigger(true);
    (void)volume.setCenter({0, -20, 0});  // out of the way: the tests hand it its entries
    fire = &go.AddComponent<campFire>();
    // The null stands between the two bodies, so the log is released only if the loop carries on
    // past the gap.
    fire->rigidbodies = {pot, nullptr, log};
  }
};

TEST_F(CampFireTest, TheFirstRagdollEntryLetsTheBodiesFallAndSwitchesTheFireOff) {
  GameObject& crate = Part("crate", {5, 0, 0});
  crate.tag = "breaker";
  GameObject& hand = Part("hand", {5, 0, 0.5f});
  FixedSteps(1);
  fire->OnTriggerEnter(*crate.GetComponent<Collider>());
  EXPECT_FALSE(fire->istriggered);
  EXPECT_TRUE(pot->isKinematic());
  fire->OnTriggerEnter(*hand.GetComponent<Collider>());
  EXPECT_TRUE(fire->istriggered);
  EXPECT_FALSE(pot->isKinematic());
  EXPECT_FALSE(log->isKinematic()) << "a gap in the list is passed over";
  // The whole object goes inactive, not just its component.
  EXPECT_FALSE(fire->gameObject().activeSelf());
  FixedSteps(10);
  // Ten steps of 0.02 s at 9.81 m/s² make a fall of about 0.2 m, so 0.1 leaves room.
  EXPECT_LT(pot->transform().position().y, 3 - 0.1f) << "it falls under gravity";
}

// The same ten steps as in the test above but without an entry, which shows that the entry is what
// causes the fall.
TEST_F(CampFireTest, BodiesStayHeldUntilThen) {
  FixedSteps(10);
  EXPECT_FLOAT_EQ(pot->transform().position().y, 3);
  EXPECT_FALSE(fire->istriggered);
}

class SmokeTest : public BladesWorld {
 protected:
  hammerSmokeEmitter* emitter = nullptr;
  ParticleSystem* smoke = nullptr;
  void SetUp() override {
    BladesWorld::SetUp();
    GameObject& go = e.CreateObject("Anvil");
    emitter = &go.AddComponent<hammerSmokeEmitter>();
    GameObject& puff = e.CreateObject("Smoke", &go.transform());
    // Inactive while it is set up, so that playOnAwake is already off when the object becomes
    // active and the smoke waits for the emitter.
    puff.SetActive(false);
    smoke = &puff.AddComponent<ParticleSystem>();
    smoke->playOnAwake = false;
    smoke->loop = false;
    // Half a second of emission and 0.2 s for the last particle make 0.7 s, so the puff is over
    // within the 1 s the test runs.
    smoke->duration = 0.5f;
    smoke->startLifetime = 0.2f;
    puff.SetActive(true);
    emitter->particleEffect = smoke;
  }
};

// Waits for the first puff to end before striking again; otherwise isPlaying would say nothing
// about the second strike.
TEST_F(SmokeTest, EveryStrikeByABreakerPlaysTheSmoke) {
  GameObject& hammer = Part("Hammer", {0, 1, 0});
  hammer.tag = "breaker";
  GameObject& hand = Part("hand", {0, 2, 0});
  emitter->OnTriggerEnter(*hand.GetComponent<Collider>());
  EXPECT_FALSE(smoke->isPlaying()) << "only a striking object";
  emitter->OnTriggerEnter(*hammer.GetComponent<Collider>());
  EXPECT_TRUE(smoke->isPlaying());
  RunFor(1);
  ASSERT_FALSE(smoke->isPlaying()) << "a short puff, over";
  emitter->OnTriggerEnter(*hammer.GetComponent<Collider>());
  EXPECT_TRUE(smoke->isPlaying()) << "again at the next strike";
  emitter->OnTriggerExit(*hammer.GetComponent<Collider>());
  // One line for each of the two strikes; neither the hand nor the exit adds one.
  EXPECT_EQ(Count("info: played"), 2);
}

// The missing effect gives a warning, and "played" is not logged for a strike that showed nothing.
TEST_F(SmokeTest, AMissingEffectIsReported) {
  emitter->particleEffect = nullptr;
  GameObject& hammer = Part("Hammer", {0, 1, 0});
  hammer.tag = "breaker";
  emitter->OnTriggerEnter(*hammer.GetComponent<Collider>());
  EXPECT_EQ(Count("warn: Particle effect is not assigned to the script."), 1);
  EXPECT_EQ(Count("info: played"), 0);
}

class ThunderTest : public BladesWorld {
 protected:
  // A thunder effect object that becomes active now.
  GameObject& Thunder(bool onlyDeactivate, float delay, bool withEffect = true) {
    GameObject& go = e.CreateObject("Thunder");
    // OnlyDeactivate and delay must be set before the object becomes active, since that is when
    // the wait starts.
    go.SetActive(false);
    // Ten seconds outlast every test here, so the effect does not end by itself in the middle of
    // one.
    if (withEffect) go.AddComponent<ParticleSystem>().duration = 10;
    auto& t = go.AddComponent<EnableDisableThunderParticles>();
    t.OnlyDeactivate = onlyDeactivate;
    t.delay = delay;
    go.SetActive(true);
    return go;
  }
};

TEST_F(ThunderTest, WithoutOnlyDeactivateItIsRemovedAfterTheDelay) {
  // The Ref turns false once the object is gone, so it can be tested after the removal.
  Ref<GameObject> thunder = &Thunder(false, 1);
  RunFor(0.9);
  EXPECT_TRUE(thunder);
  // Brings the total to 1.02 s, just past the delay of 1.
  RunFor(0.12);
  EXPECT_FALSE(thunder);
}

TEST_F(ThunderTest, WithOnlyDeactivateItStaysAndRestartsEveryDelay) {
  GameObject& go = Thunder(true, 0.5f);
  Ref<GameObject> thunder = &go;
  auto* effect = go.GetComponent<ParticleSystem>();
  // Puts the checks 0.4 s into each 0.5 s cycle. They fall at 0.9 s, 1.4 s and so on, where a
  // restarted effect reads about 0.4 and one left running would already read 0.9 at the first.
  RunFor(0.4);
  EXPECT_NEAR(effect->time(), 0.4f, 0.03f);
  for (int cycle = 0; cycle < 6; ++cycle) {
    RunFor(0.5);
    // Must stop the test on failure, because `go` refers to the object itself.
    ASSERT_TRUE(thunder) << cycle;
    EXPECT_TRUE(go.activeSelf());
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_LT(effect->time(), 0.45f) << "restarted, cycle " << cycle;
  }
}

// The object is switched off 0.6 s into a wait of 1 s. If the wait went on from there, the object
// would go 0.4 s after coming back; it must last 0.9 s and be gone by 1.02 s.
TEST_F(ThunderTest, BecomingActiveAgainStartsTheWaitAfresh) {
  GameObject& go = Thunder(false, 1);
  Ref<GameObject> thunder = &go;
  RunFor(0.6);
  go.SetActive(false);
  RunFor(2);
  EXPECT_TRUE(thunder) << "inactive, its wait is over";
  go.SetActive(true);
  RunFor(0.9);
  EXPECT_TRUE(thunder);
  RunFor(0.12);
  EXPECT_FALSE(thunder);
}

// Runs for five times the delay, and even with OnlyDeactivate off the object is not removed.
TEST_F(ThunderTest, WithoutAParticleEffectNothingHappens) {
  Ref<GameObject> thunder = &Thunder(false, 0.2f, false);
  RunFor(1);
  EXPECT_TRUE(thunder);
}

}  // namespace
