// The saw's cut, the bear trap that arms its teeth, and the blade's whine.
#include "game/hazards/blades/saw.h"

#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "game/hazards/blades/bear_trap.h"
#include "game/hazards/blades/blade_saw_sound.h"
#include "tests/hazards/blades/blades_fixture.h"

using namespace rf;
using rf::testing::BladesWorld;

namespace {

// Tests call OnCollisionEnter themselves, so they decide exactly which contacts happen and how
// often. A push is a force, and shows in the velocity only after the next physics step.
class SawTest : public BladesWorld {
 protected:
  saw& Saw(Vector3 at = {0, 0, 0}, GameObject* parent = nullptr) {
    GameObject& go = e.CreateObject("Saw", parent ? &parent->transform() : nullptr);
    go.transform().setPosition(at);
    return go.AddComponent<saw>();  // contacts are handed to it, no collider needed
  }
};

TEST_F(SawTest, ArmedContactBreaksAndPushesAwayWhateverTheMassAndDistance) {
  saw& blade = Saw();
  // The push is forceMagnitude x mass over one step: 100 x 0.02 = 2 m/s for any part.
  struct Case {
    Vector3 at;
    float mass;
    Vector3 velocity;
  };
  // Each part lies on a different axis from the saw at the origin, so the signs check that the
  // push points from the saw to the part: one at y -10 must leave at -2 along y.
  for (Case k : {Case{{0.5f, 0, 0}, 2, {2, 0, 0}}, Case{{0, -10, 0}, 30, {0, -2, 0}},
                 Case{{0, 0, 40}, 0.5f, {0, 0, 2}}}) {
    GameObject& part = Part("part", k.at, k.mass);
    FixedSteps(1);
    blade.OnCollisionEnter(Contact(part));
    EXPECT_TRUE(Broken(part)) << "any distance breaks: " << k.at.magnitude() << " m";
    FixedSteps(1);
    Vector3 v = Velocity(part);
    EXPECT_NEAR(v.x, k.velocity.x, 1e-3f);
    EXPECT_NEAR(v.y, k.velocity.y, 1e-3f);
    EXPECT_NEAR(v.z, k.velocity.z, 1e-3f);
    // Removed so that the next case has only its own part in the world.
    Destroy(&part);
  }
}

TEST_F(SawTest, EveryArmedContactCutsAgain) {
  saw& blade = Saw();
  GameObject& part = Part("part", {1, 0, 0});
  FixedSteps(1);
  blade.OnCollisionEnter(Contact(part));
  blade.OnCollisionEnter(Contact(part));
  FixedSteps(1);
  // Both forces gather before the one step that follows, 2 + 2 = 4 m/s. An already broken part is
  // still pushed.
  EXPECT_NEAR(Velocity(part).x, 4, 1e-3f) << "two contacts, two pushes";
}

// With saw and part at the same point there is no direction to push in. Dividing by the zero
// distance would give a velocity that is not a number, which the last check would also fail.
TEST_F(SawTest, APartOnTheCentreIsBrokenButNotPushed) {
  saw& blade = Saw({1, 1, 1});
  GameObject& part = Part("part", {1, 1, 1});
  FixedSteps(1);
  blade.OnCollisionEnter(Contact(part));
  FixedSteps(1);
  EXPECT_TRUE(Broken(part));
  EXPECT_NEAR(Velocity(part).magnitude(), 0, 1e-6f);
}

TEST_F(SawTest, ContactsThatDoNotCut) {
  saw& blade = Saw();
  GameObject& part = Part("part", {1, 0, 0});
  GameObject& crate = Part("crate", {-1, 0, 0});
  // Only the tag sets the crate apart from a part that would be cut.
  crate.tag = "breaker";
  GameObject& bare = Part("bare", {0, 1, 0});
  Destroy(bare.GetComponent<headCollisionBreak>());
  FixedSteps(1);
  blade.OnCollisionEnter(Contact(crate));
  blade.OnCollisionEnter(Contact(bare));
  EXPECT_FALSE(Broken(crate));
  blade.isActive = false;
  blade.OnCollisionEnter(Contact(part));
  EXPECT_FALSE(Broken(part)) << "disarmed";
  // Armed again, so that isexploded alone has to stop the next contact.
  blade.isActive = true;
  blade.isexploded = true;
  blade.OnCollisionEnter(Contact(part));
  EXPECT_FALSE(Broken(part)) << "switched off for the scene";
  // A wrongly applied force would stay hidden until a step has run, so the velocities are read
  // after one.
  FixedSteps(1);
  EXPECT_NEAR(Velocity(part).magnitude(), 0, 1e-6f);
  // The bare part has no break detector to ask, so its velocity is the only sign of a cut.
  EXPECT_NEAR(Velocity(bare).magnitude(), 0, 1e-6f);
}

// A bear trap: a trigger volume, an animator whose "closed" state a second
// "Close" would leave for "again", and teeth on two jaws.
class BearTrapTest : public SawTest {
 protected:
  GameObject* root = nullptr;
  BearTrap* trap = nullptr;
  Animator* animator = nullptr;
  saw* left = nullptr;
  saw* right = nullptr;
  std::string dir;

  void SetUp() override {
    SawTest::SetUp();
    // One folder per test: ctest runs these side by side, and a controller
    // file half-written by a neighbour does not load.
    dir = ::testing::TempDir() + "bear_trap_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir + "/anim");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before FindAsset reads it. The "again" state exists only to reveal a second "Close": without
    // it the animator would stay in "closed" either way.
    std::ofstream(dir + "/anim/trap_twice.json") << R"({"kind": "controller",
      "parameters": {"Close": "trigger"}, "defaultState": "open",
      "states": {"open": {}, "closed": {}, "again": {}},
      "transitions": [{"from": "open", "to": "closed", "conditions": [{"param": "Close"}]},
                      {"from": "closed", "to": "again", "conditions": [{"param": "Close"}]}]})";
    e.contentDir = dir;
    root = &e.CreateObject("BearTrap");
    // Kept inactive while it is built, so that the animator, its controller and both saws are in
    // place when the trap is switched on at the end.
    root->SetActive(false);
    auto& volume = root->AddComponent<BoxCollider>();
    volume.setIsTrigger(true);
    (void)volume.setCenter({0, 10, 0});  // out of the way: the tests hand it its entries
    animator = &root->AddComponent<Animator>();
    auto controller = e.FindAsset("anim/trap_twice");
    ASSERT_TRUE(controller) << controller.error();
    animator->controller = dynamic_cast<AnimatorController*>(*controller);
    trap = &root->AddComponent<BearTrap>();
    // Each saw sits on its own object below a jaw, two levels under the trap, so the trap has to
    // search deeper than its direct children.
    left = &Saw({-0.3f, 0, 0}, &e.CreateObject("JawLeft", &root->transform()));
    right = &Saw({0.3f, 0, 0}, &e.CreateObject("JawRight", &root->transform()));
    root->SetActive(true);
  }
  // Runs even when an assertion in SetUp has failed, so the folder does not stay behind.
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(BearTrapTest, OpenTeethIgnoreTheRagdollAndTheClosedClawCuts) {
  GameObject& foot = Part("foot", {0, 0.2f, 0});
  FixedSteps(1);
  EXPECT_EQ(trap->anim.get(), animator);
  // A saw starts out armed, so false here means that the trap disarmed it.
  EXPECT_FALSE(left->isActive);
  EXPECT_FALSE(right->isActive);
  left->OnCollisionEnter(Contact(foot));
  EXPECT_FALSE(Broken(foot)) << "open: the teeth are disarmed";

  trap->OnTriggerEnter(*foot.GetComponent<Collider>());
  EXPECT_TRUE(trap->isTrigerred);
  EXPECT_TRUE(left->isActive);
  EXPECT_TRUE(right->isActive);
  // The teeth are armed within the trigger call itself, but the animator needs frames to take the
  // transition to "closed".
  RunFor(0.1);
  EXPECT_EQ(animator->currentStateName(), "closed");
  left->OnCollisionEnter(Contact(foot));
  EXPECT_TRUE(Broken(foot)) << "the same tooth cuts once the claw has closed";
}

TEST_F(BearTrapTest, ClosesOnTheFirstPartOnly) {
  GameObject& foot = Part("foot", {0, 0.2f, 0});
  GameObject& hand = Part("hand", {0.1f, 0.2f, 0});
  GameObject& crate = Part("crate", {0.1f, 0.3f, 0});
  crate.tag = "breaker";
  FixedSteps(1);
  // The crate comes first, while the trap is still open, so that its tag is the only reason for
  // nothing to happen.
  trap->OnTriggerEnter(*crate.GetComponent<Collider>());
  EXPECT_FALSE(trap->isTrigerred) << "only a ragdoll part springs it";
  trap->OnTriggerEnter(*foot.GetComponent<Collider>());
  RunFor(0.1);
  trap->OnTriggerEnter(*hand.GetComponent<Collider>());
  // Gives a second "Close" the time to move the animator on to "again", were one sent.
  RunFor(0.1);
  EXPECT_EQ(animator->currentStateName(), "closed") << "no second \"Close\"";
}

TEST_F(BearTrapTest, TeethOnInactiveObjectsKeepTheirState) {
  GameObject& spare = e.CreateObject("Spare", &root->transform());
  saw& sleeping = Saw({}, &spare);
  spare.SetActive(false);
  FixedSteps(1);
  EXPECT_TRUE(sleeping.isActive) << "not disarmed while inactive";
  // Set by hand, because the saw was left armed above and a wrong arming would otherwise not show.
  sleeping.isActive = false;
  trap->activateClaw();
  EXPECT_FALSE(sleeping.isActive) << "not armed while inactive";
  EXPECT_TRUE(left->isActive);
}

class BladeSoundTest : public BladesWorld {
 protected:
  AudioSource* source = nullptr;
  BladeSawSound* sound = nullptr;
  AudioClip whine;  // a second of silence

  void Make(float target, float speed) {
    whine.setSamples(std::make_shared<std::vector<float>>(AudioClip::kFrequency, 0.0f));
    GameObject& go = e.CreateObject("Saw");
    source = &go.AddComponent<AudioSource>();
    // Off, so that a playing source can only be the work of BladeSawSound.
    source->playOnAwake = false;
    source->loop = true;
    sound = &go.AddComponent<BladeSawSound>();
    sound->bladeSoundClip = &whine;
    sound->targetVolume = target;
    sound->volumeChangeSpeed = speed;
  }
  // Physics steps until the volume first equals `v`.
  int StepsUntil(float v) {
    // Exact comparison works because the volume lands on its target instead of stepping past it.
    // Gives up with -1 after 1000 steps, 20 s of game time, so a volume that never arrives fails
    // the test and does not hang it.
    for (int n = 1; n <= 1000; ++n) {
      FixedSteps(1);
      if (source->volume == v) return n;
    }
    return -1;
  }
};

TEST_F(BladeSoundTest, StartsSilentAndPlaying) {
  Make(1, 1);
  // A value other than zero, to show that the component silences the source itself.
  source->volume = 0.8f;
  FixedSteps(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip.get(), &whine);
  EXPECT_EQ(sound->audioSource.get(), source);
  EXPECT_FLOAT_EQ(source->volume, 0);
}

TEST_F(BladeSoundTest, SwellsWhileHeldAndFadesAtTheSameRate) {
  // targetVolume / volumeChangeSpeed seconds each way, at 50 steps a second.
  struct Case {
    float target, speed;
    int steps;
  };
  // A step changes the volume by speed / 50. For 0.5 at speed 2 that is 0.04, and 0.5 / 0.04 =
  // 12.5, so the 13th step is a short one that lands on the target. For 0.8 at 0.4 it is 0.008, so
  // 100 steps.
  for (Case k : {Case{1, 1, 50}, Case{0.5f, 2, 13}, Case{0.8f, 0.4f, 100}}) {
    Make(k.target, k.speed);
    // Lets the silent start happen before the press, so the count begins at volume 0.
    FixedSteps(1);
    input->Press({600, 400});
    EXPECT_EQ(StepsUntil(k.target), k.steps) << k.target << " at " << k.speed;
    // Steps beyond the target, to show that a held press does not carry the volume past it.
    FixedSteps(5);
    EXPECT_FLOAT_EQ(source->volume, k.target) << "held at the target";
    input->Release();
    EXPECT_EQ(StepsUntil(0), k.steps) << "fades back";
    Destroy(&sound->gameObject());
  }
}

TEST(BladeSoundStep, MovesByAtMostTheStepAndSnapsWithinIt) {
  EXPECT_FLOAT_EQ(hazards::StepVolume(0, 1, 0.02f), 0.02f);
  EXPECT_FLOAT_EQ(hazards::StepVolume(1, 0, 0.02f), 0.98f);
  // Only 0.01 is left and the step is 0.02, so the result is the target itself, not 1.01.
  // StepsUntil relies on this exact landing.
  EXPECT_FLOAT_EQ(hazards::StepVolume(0.99f, 1, 0.02f), 1);
  EXPECT_FLOAT_EQ(hazards::StepVolume(0.5f, 0.5f, 0.02f), 0.5f);
  EXPECT_FLOAT_EQ(hazards::StepVolume(0.5f, 1, 0), 0.5f) << "no speed, no change";
}

}  // namespace
