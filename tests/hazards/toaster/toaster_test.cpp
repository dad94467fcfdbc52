/*
 * Follows the toaster through its cook cycle on a ragdoll and measures the reach and push of a
 * single cook. A part entering the slot locks it and starts the cook clip and a timer; at 0.7 s
 * cookRagdoll breaks the parts in reach, at 1.5 s the end of the clip pops the toaster up, and 0.2
 * s later the slot is armed again. The cycle tests call the slot's trigger callback by hand and
 * then run frames, so their times count from that call. The reach tests skip slot and timer and
 * call cookRagdoll themselves on lone parts.
 */
#include "game/hazards/toaster/toaster.h"

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "tests/game/ragdoll_fixture.h"

using namespace rf;

namespace {

// The times checked are mostly whole multiples of this step: 0.66 s is 33 frames and 0.72 s is 36,
// on either side of the cook at 0.7 s.
constexpr double kFrame = 0.02;
constexpr const char* kHead = "mixamorig:Head";

// A ragdoll at the origin and the game's toaster prefab, built in code, 3 m to its right.
class Toaster : public rf::testing::RagdollLevel {
 protected:
  toaster* oven = nullptr;
  ToasterInContact* slot = nullptr;
  Animator* animator = nullptr;
  AudioSource* pop = nullptr;
  AudioClip popClip;  // a second of silence: long enough to tell a whole play from a cut one
  std::vector<std::string> logs;

  void SetUp() override {
    RagdollLevel::SetUp();
    // The animation system and the content folder have to be in place before the controller is set
    // below, since that looks up the asset "anim/toaster".
    InstallAnimation(e);
    e.contentDir = "content";
    e.logListeners.push_back([this](LogLevel, const std::string& m) { logs.push_back(m); });
    auto& body = e.CreateObject("Toaster");
    body.transform().setPosition({3, 0, 0});
    e.CreateObject("Lever", &body.transform());
    e.CreateObject("Glow", &body.transform()).SetActive(false);
    auto& popper = e.CreateObject("Pop", &body.transform());
    // Pop starts inactive, so switching the object on is what lets its sound be heard.
    popper.SetActive(false);
    popClip.setSamples(std::make_shared<std::vector<float>>(AudioClip::kFrequency, 0.0f));
    pop = &popper.AddComponent<AudioSource>();
    pop->clip = &popClip;
    animator = &body.AddComponent<Animator>();
    ASSERT_TRUE(SetField(*animator, "controller", {{"asset", "anim/toaster"}}, &e.sceneResolver()));
    oven = &body.AddComponent<toaster>();
    auto& volume = e.CreateObject("Slot", &body.transform());
    volume.AddComponent<BoxCollider>().setIsTrigger(true);
    slot = &volume.AddComponent<ToasterInContact>();
    // The slot's link is set by hand. The opposite link and the toaster's animator are left unset,
    // and the first test checks that the toaster finds both itself.
    slot->toaster = oven;
  }
  void Run(double seconds) {
    // The 1e-9 keeps rounding in the summed t from adding a frame. A time between two steps is
    // rounded up: 0.75 s runs 38 frames, 0.76 s.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) e.RunFrame(kFrame);
  }
  Collider& ColliderOf(const std::string& part) { return *Part(part).GetComponent<Collider>(); }
  int Logged(const std::string& text) const {
    return static_cast<int>(std::count(logs.begin(), logs.end(), text));
  }
  int BrokenParts() {
    int n = 0;
    for (auto* d : rig->GetComponentsInChildren<headCollisionBreak>(true)) n += d->hasHitGround;
    return n;
  }
  // Resets the ragdoll's side only, so that new damage would show. The toaster's isdistroyed stays
  // as the first cook left it.
  void Mend() {
    for (auto* d : rig->GetComponentsInChildren<headCollisionBreak>(true)) d->hasHitGround = false;
    ref->isbreakerOnly = false;
  }
};

TEST_F(Toaster, OneCookFromSlotEntryToTheReArmedSlot) {
  AddRagdoll();
  Run(0.1);
  EXPECT_EQ(oven->animator.get(), animator);
  EXPECT_EQ(oven->toasterInContact.get(), slot);
  slot->OnTriggerEnter(ColliderOf(kHead));
  EXPECT_EQ(Logged("entered"), 1);
  EXPECT_TRUE(slot->isEntered);
  Run(0.1);
  EXPECT_EQ(animator->currentStateName(), "cook");
  Run(0.56);  // 0.66 s
  EXPECT_EQ(BrokenParts(), 0) << "nothing before 0.7 s";
  Run(0.06);  // 0.72 s
  EXPECT_EQ(BrokenParts(),
            static_cast<int>(rig->GetComponentsInChildren<headCollisionBreak>(true).size()))
      << "every part in reach";
  EXPECT_TRUE(gm->isWin);
  EXPECT_TRUE(oven->isdistroyed);
  Run(0.7);  // 1.42 s: the cook clip runs 1.5 s
  EXPECT_FALSE(oven->isCookAnimationComplete);
  EXPECT_TRUE(slot->isEntered);
  // The pop-up at 1.5 s puts the re-arm at about 1.7 s, between the checks at 1.58 s and 1.78 s.
  Run(0.16);  // 1.58 s
  EXPECT_TRUE(oven->isCookAnimationComplete);
  EXPECT_EQ(animator->currentStateName(), "jump");
  EXPECT_TRUE(slot->isEntered) << "re-armed only 0.2 s after the pop-up";
  Run(0.2);  // 1.78 s
  EXPECT_FALSE(slot->isEntered);
}

TEST_F(Toaster, ThePopUpPlaysItsSoundWholeAndTheNextCookTurnsItOff) {
  AddRagdoll();
  slot->OnTriggerEnter(ColliderOf(kHead));
  Run(1.46);
  EXPECT_FALSE(pop->gameObject().activeSelf()) << "silent through the cook";
  Run(0.12);  // 1.58 s: popped up
  ASSERT_TRUE(pop->gameObject().activeSelf());
  EXPECT_TRUE(pop->isPlaying());
  // The one-second sound starts at about 1.5 s and ends at about 2.5 s. The checks at 2.38 s and
  // 2.78 s therefore tell a whole play from one cut short.
  Run(0.8);  // the jump clip is long over; the sound goes on to its end
  EXPECT_TRUE(pop->isPlaying());
  Run(0.4);
  EXPECT_FALSE(pop->isPlaying());
  Mend();
  slot->OnTriggerEnter(ColliderOf(kHead));
  Run(0.1);
  EXPECT_FALSE(pop->gameObject().activeSelf());
  Run(1.55);
  EXPECT_TRUE(pop->isPlaying()) << "and it plays again at the second pop-up";
}

TEST_F(Toaster, ASecondPartBeforeThePopUpDoesNothing) {
  AddRagdoll();
  slot->OnTriggerEnter(ColliderOf(kHead));
  Run(0.3);
  slot->OnTriggerEnter(ColliderOf("hand.l"));
  // Now 0.8 s after the first entry, so its cook at 0.7 s is done. A cook accepted from the second
  // part at 0.3 s would still be pending until 1.0 s.
  Run(0.5);
  EXPECT_EQ(Logged("entered"), 1);
  EXPECT_FALSE(oven->IsInvoking("cookRagdoll")) << "one cook only";
}

TEST_F(Toaster, AfterTheReArmTheCookPlaysAgainAndBreaksNothing) {
  AddRagdoll();
  slot->OnTriggerEnter(ColliderOf(kHead));
  Run(2);
  ASSERT_FALSE(slot->isEntered);
  Mend();
  slot->OnTriggerEnter(ColliderOf(kHead));
  EXPECT_EQ(Logged("entered"), 2);
  EXPECT_TRUE(oven->IsInvoking("cookRagdoll"));
  Run(0.1);
  EXPECT_EQ(animator->currentStateName(), "cook");
  // 0.8 s after the second entry the cook time has passed, yet the mended parts stay whole.
  Run(0.7);
  EXPECT_EQ(BrokenParts(), 0);
  EXPECT_FALSE(ref->isbreakerOnly);
  Run(1.2);
  EXPECT_FALSE(slot->isEntered) << "and it pops up and re-arms again";
}

TEST_F(Toaster, WithoutTheCookAnimationItCooksButNeverReArms) {
  AddRagdoll();
  // The cook runs on its own timer and still comes at 0.7 s. The re-arm hangs on the clip
  // reporting its end, and without a controller no clip plays, so the slot stays locked.
  animator->controller.reset();
  slot->OnTriggerEnter(ColliderOf(kHead));
  Run(0.75);
  EXPECT_TRUE(ref->isbreakerOnly);
  Run(3);
  EXPECT_TRUE(slot->isEntered);
}

TEST_F(Toaster, OnlyRagdollPartsStartIt) {
  auto& crate = e.CreateObject("Crate");
  crate.tag = "breaker";
  slot->OnTriggerEnter(crate.AddComponent<BoxCollider>());
  EXPECT_FALSE(slot->isEntered);
  EXPECT_FALSE(oven->IsInvoking("cookRagdoll"));
  EXPECT_EQ(Logged("entered"), 0);
}

// Lone parts on the toaster's axis, with bodies and no gravity, so pushes show as velocities.
class ToasterReach : public Toaster {
 protected:
  struct Lone {
    headCollisionBreak* detector;
    Rigidbody* body;
  };
  // The offset counts from where the toaster is now, so a test must move the toaster before it
  // places parts.
  Lone At(Vector3 offset, float mass = 1) {
    auto& go = e.CreateObject("Part");
    go.tag = "ragdoll";
    go.transform().setPosition(oven->transform().position() + offset);
    go.AddComponent<SphereCollider>().setRadius(0.1f);
    auto& body = go.AddComponent<Rigidbody>();
    EXPECT_TRUE(body.setMass(mass));
    body.setUseGravity(false);
    return {&go.AddComponent<headCollisionBreak>(), &body};
  }
};

TEST_F(ToasterReach, APartExactlyAtTheClosestDistanceIsNotCooked) {
  oven->transform().setPosition({0, 20, 0});
  oven->closestDistance = 2;
  // The comparison is strict: 2 is not below 2, while 1.999 is.
  Lone at = At({2, 0, 0});
  Lone inside = At({0, 1.999f, 0});
  e.RunFrame(kFrame);
  oven->cookRagdoll();
  EXPECT_FALSE(at.detector->hasHitGround);
  EXPECT_TRUE(inside.detector->hasHitGround);
}

TEST_F(ToasterReach, APartOnTheToasterIsBrokenButNotPushedAndOthersAreAlikeWhateverTheirMass) {
  oven->transform().setPosition({0, 20, 0});
  Lone centre = At({0, 0, 0});
  Lone light = At({1.5f, 0, 0}, 1);
  Lone heavy = At({-1.5f, 0, 0}, 12);
  e.RunFrame(kFrame);
  oven->cookRagdoll();
  // The push is a force, so it turns into velocity only in this next step. The heavy part gets 8 x
  // 12 = 96 N, and 96 / 12 x 0.02 s is again 0.16 m/s.
  e.RunFrame(kFrame);
  EXPECT_TRUE(centre.detector->hasHitGround);
  // An exact zero also rules out NaN, which dividing the zero offset by its length would give.
  EXPECT_EQ(centre.body->velocity().magnitude(), 0);
  // 8 x the mass for one 0.02 s step: 0.16 m/s away from the toaster.
  EXPECT_NEAR(light.body->velocity().x, 0.16f, 1e-3f);
  EXPECT_NEAR(heavy.body->velocity().x, -0.16f, 1e-3f);
}

TEST_F(ToasterReach, ASceneMissingItsPartsIsNamed) {
  std::vector<ContentProblem> problems;
  oven->CheckContent(problems);
  slot->CheckContent(problems);
  // The message is evaluated only when the check fails, so problems[0] is not read from an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems[0].what;
  auto& bare = e.CreateObject("Bare").AddComponent<toaster>();
  bare.CheckContent(problems);
  auto& lost = e.CreateObject("Lost").AddComponent<ToasterInContact>();
  lost.CheckContent(problems);
  std::vector<std::string> fields;
  for (auto& p : problems) fields.push_back(p.field);
  // The list grows from call to call, so the order expected is the toaster's findings and then the
  // slot's.
  EXPECT_EQ(fields, (std::vector<std::string>{"toasterInContact", "animator", "toaster", ""}));
}

}  // namespace
