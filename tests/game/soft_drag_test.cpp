// The drag controllers of soft-body and spike levels, on the ragdoll fixture
// with the usual controller switched off.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/kits/softbody/particle_picker.h"
#include "engine/kits/softbody/soft_body.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "game/ragdoll/force_point_not_force.h"
#include "game/ragdoll/force_point_obi.h"
#include "game/ragdoll/select_nearest_obi.h"
#include "tests/game/ragdoll_fixture.h"

using namespace rf;
using rf::testing::RagdollLevel;

namespace {

constexpr const char* kHead = "mixamorig:Head";

// Keeps the text of engine log messages without their level, because the tests match on how a
// message starts. A test calls WithVariant before its first press, so that one controller alone
// answers the input.
class VariantLevel : public RagdollLevel {
 protected:
  std::vector<std::string> logs;

  void SetUp() override {
    RagdollLevel::SetUp();
    e.logListeners.push_back([this](LogLevel, const std::string& m) { logs.push_back(m); });
  }

  // The ragdoll with `T` in place of the usual controller, at the standard spring.
  template <class T>
  T& WithVariant() {
    // The variant sits on the same object as the disabled controller. Its references and spring
    // are filled in before Frames(1), so the first frame it lives through already has them.
    AddRagdoll();
    fp->setEnabled(false);
    T& v = fp->gameObject().AddComponent<T>();
    v.mainCamera = camera;
    v.ragdollPuppet = puppet;
    v.springForce = 30;
    Frames(1);
    return v;
  }

  // A free box 1 m tall. The tests put its centre at y 0.5, half its height, so its underside
  // starts at y 0.
  GameObject& Spike(Vector3 at) {
    GameObject& s = e.CreateObject("spike");
    s.transform().setPosition(at);
    EXPECT_TRUE(s.AddComponent<BoxCollider>().setSize({0.3f, 1, 0.3f}));
    EXPECT_TRUE(s.AddComponent<Rigidbody>().setMass(4));
    return s;
  }

  // Drops the depth, since presses and moves are two-dimensional. PressPoint puts a fixed depth of
  // 10 back, so the two undo each other only for a world point at that depth.
  Vector2 ScreenAt(Vector3 world) {
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  Vector3 PressPoint(Vector2 s) { return camera->ScreenToWorldPoint({s.x, s.y, 10}); }
  // rfind with position 0 tries the very start and nothing else, so this is a prefix test: "joint
  // distance0.8" also matches a line that goes on with more digits.
  bool Logged(const std::string& start) const {
    return std::any_of(logs.begin(), logs.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  }
};

// A still jelly (no gravity) whose nearest particle lies `gap` from `press`, and
// its picker wired to the controller's PickUpObi and dropObi.
struct Jelly {
  // Both pointers refer to components of one object created in the engine; the struct owns
  // neither.
  SoftBody* body = nullptr;
  ParticlePicker* picker = nullptr;
};

// Builds the jelly, measures how far its nearest particle really is, then corrects its position.
// `controls` must have PickUpObi and dropObi, which are called by name. Gravity goes to zero for
// the whole physics world, so the ragdoll floats as well.
Jelly AddJelly(Engine& e, Camera& cam, Vector3 press, float gap, Component& controls) {
  Physics::setGravity(Vector3::zero());
  GameObject& go = e.CreateObject("Jelly");
  // Inactive while its parts and radius are set, so that the soft body first comes alive with its
  // final settings.
  go.SetActive(false);
  go.AddComponent<MeshFilter>();
  go.AddComponent<MeshRenderer>();
  Jelly j;
  j.body = &go.AddComponent<SoftBody>();
  j.body->radius = 0.3f;
  // With gap 0.5 the centre starts 0.8 above the press, which puts the underside of a 0.3 sphere
  // 0.5 away. Particles need not lie exactly there, hence the correction below.
  go.transform().setPosition(press + Vector3{0, gap + 0.3f, 0});
  go.SetActive(true);
  // Slide it so that its nearest particle is exactly `gap` away.
  float d = 0;
  // NearestParticle returns the index and writes the distance into `d`.
  Vector3 q = j.body->ParticlePosition(j.body->NearestParticle(press, d));
  go.SetActive(false);
  // Moves along the line from the press to that particle. If d is 0.53 and gap 0.5, the jelly
  // comes 0.03 closer; if d is smaller than gap, the factor turns negative and it backs away.
  go.transform().setPosition(go.transform().position() - (q - press).normalized() * (d - gap));
  go.SetActive(true);
  j.picker = &go.AddComponent<ParticlePicker>();
  j.picker->softBody = j.body;
  j.picker->camera = &cam;
  GameObject& target = controls.gameObject();
  // Taken from the component passed in, so the helper is not tied to one controller type.
  std::string type = TypeOf(controls)->name;
  j.picker->onParticlePicked.calls.push_back({&target, type, "PickUpObi", nullptr});
  j.picker->onParticleDropped.calls.push_back({&target, type, "dropObi", nullptr});
  return j;
}

// Both distances are measured from the same press: 0.5 to the jelly against 0.8 to the head, so
// the jelly wins and the controller must leave the ragdoll alone.
TEST_F(VariantLevel, PressNearerTheSoftBodyLeavesTheRagdollAloneUntilRelease) {
  auto& v = WithVariant<forcePointObi>();
  // 0.8 m above the head at the press depth; the jelly's nearest particle 0.5 m above that.
  Vector2 at = ScreenAt(Part(kHead).transform().position() + Vector3{0, 0.8f, 0});
  Vector3 press = PressPoint(at);
  Jelly jelly = AddJelly(e, *camera, press, 0.5f, v);
  v.obiParticlePicker = jelly.picker;
  Frames(1);
  // Read before the press, so the later comparison covers the press as well as the drag.
  float pinBefore = puppet->pinWeight();

  input->Press(at);
  Frames(1);
  EXPECT_NEAR(jelly.picker->lastPickDistance, 0.5f, 0.01f);
  EXPECT_NEAR(picker->closestDistance, 0.8f, 0.02f);
  EXPECT_EQ(picker->closestCollider->gameObject().name, kHead);
  EXPECT_TRUE(v.isObiSoftBodyPicked);
  EXPECT_TRUE(Logged("joint distance0.8")) << "joint distance, then ||obiballdist and the jelly's";
  // The jelly's distance must be in the last message logged, on the same line as the joint's.
  EXPECT_TRUE(Logged("joint distance") && logs.back().find("||obiballdist0.5") != std::string::npos)
      << logs.back();
  // A long move, which would give a force and a line if the ragdoll were held.
  input->Move(ScreenAt(press + Vector3{3, 2, 0}));
  Frames(10);
  EXPECT_EQ(v.forceMagnitude, 0);
  EXPECT_FALSE(v.lineRenderer->enabled());
  EXPECT_FLOAT_EQ(puppet->pinWeight(), pinBefore) << "no pinning rules while the jelly has it";
  EXPECT_GE(jelly.picker->pickedParticle, 0) << "the jelly's picker drags it meanwhile";

  input->Release();
  Frames(1);
  EXPECT_FALSE(v.isObiSoftBodyPicked);
  // Pressing on the head itself turns the comparison round, and the same controller must now drag
  // the ragdoll, which shows that the release left nothing behind.
  input->Press(ScreenOf(kHead));
  Frames(1);
  input->Move(ScreenAt(press + Vector3{2, 1, 0}));
  Frames(5);
  EXPECT_FALSE(v.isObiSoftBodyPicked) << "the head is nearer than the jelly now";
  EXPECT_GT(v.forceMagnitude, 0);
  EXPECT_TRUE(v.lineRenderer->enabled());
  EXPECT_FLOAT_EQ(puppet->pinWeight(), 0.01f);
}

// Calls the two handlers directly while the button is still down, to tell their effect apart from
// that of the release.
TEST_F(VariantLevel, TheJellysEventsSetAndClearTheFlag) {
  auto& v = WithVariant<forcePointObi>();
  Vector3 away{-6, 3, 0};
  Jelly jelly = AddJelly(e, *camera, away, 0.1f, v);
  v.obiParticlePicker = jelly.picker;
  Frames(1);
  input->Press(ScreenAt(away));
  Frames(1);
  EXPECT_TRUE(v.isObiSoftBodyPicked);
  v.dropObi();
  EXPECT_FALSE(v.isObiSoftBodyPicked);
  // Sets the flag again; otherwise the last check would pass on a flag that was already false.
  v.PickUpObi();
  input->Release();
  Frames(1);
  EXPECT_FALSE(v.isObiSoftBodyPicked) << "the drop event and the release both clear it";
}

// `spike` chooses both the controller and the object it is given to hold; `variant` becomes the
// name of the test instance.
struct BeforeAnyPress {
  const char* variant;
  bool spike;
};

class VariantBeforeAnyPress : public VariantLevel,
                              public ::testing::WithParamInterface<BeforeAnyPress> {};

// Everything a drag needs is present, a close pick and a held button, except a press that was
// accepted.
TEST_P(VariantBeforeAnyPress, HoldingDragsNothing) {
  forcePointVariant* v = nullptr;
  if (GetParam().spike)
    v = &WithVariant<forcePointNotForce>();
  else
    v = &WithVariant<forcePointObi>();
  // Each variant gets something it would otherwise drag: forcePointNotForce a spike, since an arm
  // gives it no force, and forcePointObi the head.
  GameObject& held = GetParam().spike ? Spike({3, 0.5f, 0}) : Part(kHead);
  Frames(1);
  // A pick left over as if from before, then a press the bottom tenth does not accept.
  picker->closestCollider = held.GetComponent<Collider>();
  picker->closestRigidbody = held.GetComponent<Rigidbody>();
  picker->closestDistance = 0.1f;
  input->Press({640, 40});
  Frames(1);
  // Leaves the bottom tenth with the button still held; that must not turn the refused press into
  // an accepted one.
  input->Move({640, 600});
  Frames(10);
  // Whatever its name suggests, this flag stays false through the first hold and turns true at the
  // release.
  EXPECT_FALSE(v->ifbuttonIsJustDown);
  EXPECT_EQ(v->forceMagnitude, 0);
  EXPECT_FALSE(v->lineRenderer->enabled());
  input->Release();
  Frames(1);
  EXPECT_TRUE(v->ifbuttonIsJustDown) << "the first release counts";
}

INSTANTIATE_TEST_SUITE_P(Variants, VariantBeforeAnyPress,
                         ::testing::Values(BeforeAnyPress{"forcePointObi", false},
                                           BeforeAnyPress{"forcePointNotForce", true}),
                         [](const auto& info) { return std::string(info.param.variant); });

TEST_F(VariantLevel, NotForcePickingAnArmGivesNoLineAndNoForce) {
  auto& v = WithVariant<forcePointNotForce>();
  // Starts away from 0.55, so that the rise caused by the press can be seen.
  puppet->setPinWeight(0.3f);
  const char* arm = "mixamorig:LeftForeArm";
  input->Press(ScreenOf(arm));
  Frames(1);
  ASSERT_TRUE(picker->closestCollider);
  EXPECT_EQ(picker->closestCollider->gameObject().name, arm);
  EXPECT_FLOAT_EQ(puppet->pinWeight(), 0.55f) << "every press pins the ragdoll";
  input->Move(ScreenAt({-3, 3, 0}));
  Frames(10);
  EXPECT_FALSE(v.lineRenderer->enabled());
  EXPECT_EQ(v.forceMagnitude, 0);
  EXPECT_FLOAT_EQ(puppet->pinWeight(), 0.55f) << "never goes limp";
}

TEST_F(VariantLevel, NotForceDragsASpikeAndKeepsThePinning) {
  auto& v = WithVariant<forcePointNotForce>();
  GameObject& spike = Spike({3, 0.5f, 0});
  // Lets the spike settle before `from` is read, so the height gained later comes from the drag
  // and not from landing.
  Frames(20);
  Vector3 from = spike.transform().position();
  input->Press(ScreenAt(from));
  Frames(1);
  ASSERT_EQ(picker->closestCollider->gameObject().name, "spike");
  input->Move(ScreenAt(from + Vector3{0, 2, 0}));
  Frames(10);
  EXPECT_TRUE(v.lineRenderer->enabled());
  EXPECT_GT(v.forceMagnitude, 0);
  EXPECT_TRUE(v.IsPicked);
  // The finger is 2 m up, but after ten frames the spike may still be on its way, so 0.3 m is
  // enough.
  EXPECT_GT(spike.transform().position().y, from.y + 0.3f) << "pulled up toward the finger";
  EXPECT_FLOAT_EQ(puppet->pinWeight(), 0.55f);
  input->Release();
  Frames(1);
  EXPECT_FALSE(v.IsPicked);
  EXPECT_FALSE(v.lineRenderer->enabled());
}

TEST_F(VariantLevel, ReleaseAfterAWinRestoresThePinning) {
  auto& v = WithVariant<forcePointObi>();
  v.obiParticlePicker = nullptr;  // logged, and the ragdoll is dragged as usual
  input->Press(ScreenOf(kHead));
  Frames(1);
  EXPECT_TRUE(Logged("forcePointObi on 'Character/Controls': no obiParticlePicker"));
  input->Move(ScreenAt({2, 3, 0}));
  Frames(3);
  EXPECT_FLOAT_EQ(puppet->pinWeight(), 0.01f);
  // Set while the head is still held and the pin weight is down at 0.01, so the release is what
  // has to bring it back up.
  gm->isWin = true;
  input->Release();
  Frames(1);
  EXPECT_FLOAT_EQ(puppet->pinWeight(), 0.55f);
}

TEST_F(RagdollLevel, ReleaseClearsTheSelectedParticle) {
  AddRagdoll();
  auto& obi = fp->gameObject().AddComponent<selectNearestObi>();
  fp->selectNearestObi = &obi;
  // Any index other than -1 would do: the press must leave it alone and the release must reset it
  // to -1.
  obi.nearestParticleIndex = 7;
  input->Press(ScreenOf(kHead));
  Frames(1);
  EXPECT_EQ(obi.nearestParticleIndex, 7);
  input->Release();
  Frames(1);
  EXPECT_EQ(obi.nearestParticleIndex, -1);
  // Goes by method name, as the picker's events do; the ASSERT fails if the name cannot be called.
  ASSERT_TRUE(e.CallByName(*fp, "PickUpObi", nullptr, "test"));
  EXPECT_TRUE(fp->isObiSoftBodyPicked);
  ASSERT_TRUE(e.CallByName(*fp, "dropObi", nullptr, "test"));
  EXPECT_FALSE(fp->isObiSoftBodyPicked);
}

}  // namespace
